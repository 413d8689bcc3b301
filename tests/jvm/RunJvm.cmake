# Runs the JVM test program in a fresh data folder and fails on a non-zero
# exit or on any complaint of -Xcheck:jni in what the VM printed.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)
set(command ${JAVA} -Xcheck:jni -Xmx128m -Djava.library.path=${LIBRARY_DIR} -cp ${CLASSES}
  org.panfeast.jvmtest.FirstRun ${CONTENT} ${WORK_DIR}/data ${HOST})
if(PRELOAD)
  # A sanitizer build: its runtime must be in the process before the
  # library. The VM keeps its own memory to the end and LeakSanitizer cannot
  # walk its threads, so leaks are left to the desktop tests of the same code.
  set(command ${CMAKE_COMMAND} -E env "LD_PRELOAD=${PRELOAD}"
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" ${command})
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the JVM test exited with ${code}")
endif()
if(out MATCHES "WARNING|FATAL ERROR|Exception")
  message(FATAL_ERROR "the Java VM complained (see above)")
endif()
