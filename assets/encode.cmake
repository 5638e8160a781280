# Turns the generated WAV clips into Ogg Vorbis with oggenc (Debian's vorbis-tools):
# every music loop, and each sound effect whose Ogg comes out smaller than half its WAV
# (the shortest clicks stay WAV: Vorbis headers outweigh them). The WAV that an Ogg
# replaces is removed, so only what the game loads is left; the manifest follows.
#   cmake -DOGGENC=/usr/bin/oggenc -DDIR=<build>/assets -P encode.cmake
if(NOT OGGENC OR NOT DIR)
  message(FATAL_ERROR "encode.cmake needs OGGENC and DIR")
endif()
set(manifest "${DIR}/manifest.md")
if(EXISTS "${manifest}")
  file(READ "${manifest}" manifest_text)
endif()
# Music at Vorbis' lowest quality (-1): calm mono loops at 22 kHz keep their notes, their
# seam and their level (music_loops_test), at two thirds of the bytes of quality 2.
# Effects are short and stay at 2.
set(quality_music -1)
set(quality_sounds 2)
foreach(folder music sounds)
  file(GLOB wavs "${DIR}/${folder}/*.wav")
  foreach(wav ${wavs})
    get_filename_component(stem "${wav}" NAME_WE)
    set(ogg "${DIR}/${folder}/${stem}.ogg")
    execute_process(COMMAND "${OGGENC}" -Q -q ${quality_${folder}} -o "${ogg}" "${wav}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "oggenc could not encode ${wav}")
    endif()
    file(SIZE "${wav}" wav_bytes)
    file(SIZE "${ogg}" ogg_bytes)
    math(EXPR half "${wav_bytes} / 2")
    if(folder STREQUAL "music" OR ogg_bytes LESS half)
      file(REMOVE "${wav}")
      string(REPLACE "${folder}/${stem}.wav" "${folder}/${stem}.ogg" manifest_text "${manifest_text}")
    else()
      file(REMOVE "${ogg}")
    endif()
  endforeach()
endforeach()
if(EXISTS "${manifest}")
  file(WRITE "${manifest}" "${manifest_text}")
endif()
