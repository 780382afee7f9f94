# ASan + UBSan for the whole build. float-divide-by-zero stays off: the
# planner relies on IEEE division by zero giving infinities and NaNs.
if(ITINERIX_SANITIZE)
  set(_itinerix_san -fsanitize=address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
  add_compile_options(${_itinerix_san})
  add_link_options(${_itinerix_san})
endif()

# Environment for every test (and the processes it starts) in a sanitizer build.
set(ITINERIX_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
