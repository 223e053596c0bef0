# Has the game take the picture the package's metadata shows: a headless run in a fresh data
# folder, so the picture is the same from build to build.
# Run with -DEXE=<drainfall> -DTOUCHES=<file> -DOUT=<png> -DWORK=<scratch folder>
# -DWIDTH=<px> -DHEIGHT=<px> -DFRAMES=<n>.

file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          "${EXE}" --headless --data-dir "${WORK}" --width ${WIDTH} --height ${HEIGHT}
          --touches "${TOUCHES}" --frames ${FRAMES} --screenshot "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE "${WORK}")
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}")
  message(FATAL_ERROR "the game could not take its screenshot (${rc}):\n${out}")
endif()
