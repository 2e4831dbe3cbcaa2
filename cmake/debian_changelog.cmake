# cmake -DCHANGES=CHANGELOG.md -DOUTPUT=changelog -P debian_changelog.cmake: CHANGELOG.md in
# the form of Debian's changelog, as the package's documentation keeps it (packaging_linux.cmake).
#   "## 1.1.0 (2027-01-03)" and its "- " items give
#   "scrivlet (1.1.0) unstable; urgency=medium", "  * " items and the line
#   " -- the Scrivlet developers <...>  Sun, 03 Jan 2027 00:00:00 +0000"
# A version's date is the one in its heading's parentheses; a heading without a date
# ("## Unreleased") is no version yet and is left out.
file(READ ${CHANGES} text)
set(out "")
set(entry "")
string(REGEX MATCHALL "(^|\n)## [^\n]*" headings "${text}")
string(REGEX REPLACE "(^|\n)## [^\n]*" "\n@@@" bodies "${text}")
string(FIND "${bodies}" "@@@" first)
string(SUBSTRING "${bodies}" ${first} -1 bodies)
foreach(heading IN LISTS headings)
  string(REGEX MATCH "## ([^ ]+)" _ "${heading}")
  set(version ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]" dates "${heading}")
  # This version's text: up to the next heading's mark.
  string(SUBSTRING "${bodies}" 3 -1 bodies)
  string(FIND "${bodies}" "@@@" next)
  if(next EQUAL -1)
    set(body "${bodies}")
    set(bodies "")
  else()
    string(SUBSTRING "${bodies}" 0 ${next} body)
    string(SUBSTRING "${bodies}" ${next} -1 bodies)
  endif()
  if(NOT dates)
    continue()
  endif()
  list(GET dates -1 date)
  execute_process(COMMAND date -u -R -d "${date} 00:00:00" OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${body}" body)
  string(REGEX REPLACE "\n- " "\n  * " body "\n${body}")
  string(REGEX REPLACE "\n  ([^ *])" "\n    \\1" body "${body}")
  string(REGEX REPLACE "\n([^ \n])" "\n  \\1" body "${body}")
  string(APPEND out "scrivlet (${version}) unstable; urgency=medium\n${body}\n\n"
                    " -- ${MAINTAINER}  ${when}\n\n")
endforeach()
string(REGEX REPLACE "\n\n$" "\n" out "${out}")
file(WRITE ${OUTPUT} "${out}")
