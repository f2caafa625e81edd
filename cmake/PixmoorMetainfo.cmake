# pixmoor_write_metainfo(<template> <output> <web site> <version> <release date>)
# Writes the AppStream metainfo file. Its home page and screenshot are web addresses on the
# maker's site (the screenshot at <site>/screenshots/main-window.png), so both are left out
# when the build names no site.
function(pixmoor_write_metainfo template output website version date)
  set(PIXMOOR_METAINFO_VERSION ${version})
  set(PIXMOOR_METAINFO_DATE ${date})
  set(PIXMOOR_METAINFO_WEB "")
  string(REGEX REPLACE "/+$" "" website "${website}")
  if(website)
    string(REPLACE "&" "&amp;" website "${website}")
    string(REPLACE "<" "&lt;" website "${website}")
    string(REPLACE ">" "&gt;" website "${website}")
    string(CONCAT PIXMOOR_METAINFO_WEB
           "  <url type=\"homepage\">${website}</url>\n"
           "  <screenshots>\n"
           "    <screenshot type=\"default\">\n"
           "      <caption>The main window with a folder, the preview and the image basket</caption>\n"
           "      <image>${website}/screenshots/main-window.png</image>\n"
           "    </screenshot>\n"
           "  </screenshots>\n")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()

