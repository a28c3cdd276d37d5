# The leaderboard server the game talks to, and the secrets of its submission digest: build
# settings shared by the game and the reference server. The defaults point at the local
# server that the play command starts.
set(QUELON_LEADERBOARD_URL "http://127.0.0.1:47820/quelon/leaderboard/" CACHE STRING
  "Base URL of the leaderboard server; plain http, its path /quelon/leaderboard/")
set(QUELON_LEADERBOARD_SALT "q7Lx2mTolvaranR9e4Wz0Kc8sUb5N" CACHE STRING
  "29 letters and digits mixed into the submission digest, known to the server")
set(QUELON_DIGEST_MULTIPLIER "2654435761" CACHE STRING
  "Unsigned 32-bit multiplier of the score in the submission digest, known to the server")
set(QUELON_DIGEST_ADDEND "1013904223" CACHE STRING
  "Unsigned 32-bit addend of the score in the submission digest, known to the server")

if(NOT QUELON_LEADERBOARD_URL MATCHES "^http://([^/:]+)(:([0-9]+))?/quelon/leaderboard/$")
  message(FATAL_ERROR "QUELON_LEADERBOARD_URL must read http://host[:port]/quelon/leaderboard/")
endif()
set(QUELON_LEADERBOARD_HOST "${CMAKE_MATCH_1}")
set(QUELON_LEADERBOARD_PORT "${CMAKE_MATCH_3}")
if(QUELON_LEADERBOARD_PORT STREQUAL "")
  set(QUELON_LEADERBOARD_PORT 80)
endif()
if(NOT QUELON_LEADERBOARD_SALT MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "QUELON_LEADERBOARD_SALT must hold letters and digits only")
endif()
string(LENGTH "${QUELON_LEADERBOARD_SALT}" salt_length)
if(NOT salt_length EQUAL 29)
  message(FATAL_ERROR "QUELON_LEADERBOARD_SALT must be 29 characters long")
endif()
foreach(constant QUELON_DIGEST_MULTIPLIER QUELON_DIGEST_ADDEND)
  if(NOT ${constant} MATCHES "^[0-9]+$" OR ${constant} GREATER 4294967295)
    message(FATAL_ERROR "${constant} must be an unsigned 32-bit integer")
  endif()
endforeach()

# Written into the build alone; game and server include it.
set(QUELON_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/leaderboard_settings.h.in
  ${QUELON_GENERATED_DIR}/leaderboard_settings.h @ONLY)
