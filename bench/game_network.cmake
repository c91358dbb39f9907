# The game-server clients' cryptography beside OpenSSL's libcrypto (the benchmark's peer only):
# AES-128 ECB over 8 KiB against AES_encrypt, and one RSA-512 decryption without its pauses
# against BN_mod_exp of the same numbers, and MD5 of 16 KiB against MD5.
if(TARGET game)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  vantor_bench(game_network_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_network_bench.cpp
    DEPENDS game OpenSSL::Crypto
  )
  if(TARGET game_network_bench)
    target_compile_definitions(game_network_bench PRIVATE OPENSSL_SUPPRESS_DEPRECATED)
  endif()
endif()
