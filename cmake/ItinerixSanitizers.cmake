# ASan + UBSan for the whole build. float-divide-by-zero stays off: the
# planner relies on IEEE division by zero giving infinities and NaNs.
if(ITINERIX_SANITIZE)
  set(_itinerix_san -fsanitize=address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
  add_compile_options(${_itinerix_san})
  add_link_options(${_itinerix_san})
endif()
