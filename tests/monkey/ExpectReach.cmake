# Runs a monkey life and checks it got through the cooking steps as far as
# MIN_SCENE: cmake -DPROGRAM=... -DDATA=... -DEVENTS=... -DSEED=...
# -DMIN_SCENE=... -P ExpectReach.cmake. Fails on any finding (the program's
# exit status) as well as on a life that stayed short of the scene.
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${PROGRAM} --monkey ${EVENTS} --seed ${SEED} --data-dir ${DATA}
  OUTPUT_VARIABLE out
  RESULT_VARIABLE status)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the monkey run ended with status ${status}")
endif()
string(REGEX MATCH "lives by the highest scene reached: ([0-9]+)" line "${out}")
if(NOT line)
  message(FATAL_ERROR "the summary names no scene reached")
endif()
if(CMAKE_MATCH_1 LESS MIN_SCENE)
  message(FATAL_ERROR "the furthest life reached scene ${CMAKE_MATCH_1}, short of scene ${MIN_SCENE}")
endif()
