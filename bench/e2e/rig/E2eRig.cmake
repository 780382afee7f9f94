# The end-to-end rig (bench/e2e and tests/tools/largemap): whichever
# directory includes this first defines the library.
include_guard(GLOBAL)
get_filename_component(_itinerix_e2e_root ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)

if(TARGET ItinerixComp AND TARGET AreaMapServerComp AND TARGET itinerix::test_support)
  add_library(itinerix_e2e_rig STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ComponentProcess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PeerManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlanningRig.cpp)
  target_include_directories(itinerix_e2e_rig PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(itinerix_e2e_rig PUBLIC rtm::rtm itinerix::idl itinerix::test_support)
  target_compile_definitions(itinerix_e2e_rig PRIVATE
    ITINERIX_COMP_EXECUTABLE="$<TARGET_FILE:ItinerixComp>"
    ITINERIX_SHIPPED_RTC_CONF="${_itinerix_e2e_root}/rtc.conf"
    AREA_MAP_SERVER_EXECUTABLE="$<TARGET_FILE:AreaMapServerComp>"
    AREA_MAP_SERVER_CONF="${_itinerix_e2e_root}/tools/mapserver/mapserver.conf")
  add_dependencies(itinerix_e2e_rig ItinerixComp AreaMapServerComp)
  itinerix_set_warnings(itinerix_e2e_rig)
endif()
