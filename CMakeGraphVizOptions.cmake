# What `cmake --graphviz=FILE` draws: the layer libraries, the simulator, the programs and the
# outside libraries each layer links, without the tests, the benchmarks and Qt's own layers.
set(GRAPHVIZ_GRAPH_NAME "Tintra layers")
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS ".*_tests$" ".*_benchmark$" "tintra-long-run" "tintra-icon-files"
                            "tintra-color-tables" "tintra_cmf" "tintra_color_tables" "tintra_version"
                            "^/" "Threads::" "OpenGL::" "^Wrap" "Qt::" "Qt6::Core" "Qt6::Platform"
                            "Qt6::Network" "Qt6::moc" "GTest::" "benchmark::")
