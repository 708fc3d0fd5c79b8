# CI runs the fuzzers (DWML, JSON API, page writers) briefly; by hand, run fuzz/run-smoke.sh with NIMBORA_FUZZ_SECONDS set
# as long as you like.
add_test(NAME fuzz_dwml_smoke COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run-smoke.sh ${CMAKE_BINARY_DIR}/fuzz-clang)
set_tests_properties(fuzz_dwml_smoke PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 LABELS fuzz RUN_SERIAL TRUE)
