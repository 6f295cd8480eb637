# Writes `content` to `path` only when it differs, so that a regenerated source with the same text
# does not trigger a rebuild.
function(tlv_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
