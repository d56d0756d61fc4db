# cmake -P: copies the generated art FROM to TO, turning the music (Audio/*Music*.wav) into Ogg
# Vorbis with oggenc: 11 MB of WAV that would be most of the download.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO} PATTERN "*Music*.wav" EXCLUDE)
file(GLOB music ${FROM}/Audio/*Music*.wav)
foreach(wav IN LISTS music)
  get_filename_component(name ${wav} NAME_WE)
  execute_process(COMMAND oggenc --quiet -q 2 -o ${TO}/Audio/${name}.ogg ${wav} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "oggenc could not encode ${wav} (vorbis-tools installed?)")
  endif()
endforeach()
