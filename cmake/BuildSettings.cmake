# Settings of the build: the credit line written into every exported file and
# the maker's texts and links shown by the About window. All in one place;
# override any of them with -D on the cmake command line.
set(KELVARRO_MAKER_NAME   "The Kelvarro project"                 CACHE STRING "Maker named in the credit line and the About window")
set(KELVARRO_YEARS        "2010-2026"                            CACHE STRING "Years of the program shown by the About window")
set(KELVARRO_WEB_URL      "https://kelvarro.example.org"         CACHE STRING "Maker's web site")
set(KELVARRO_FORUM_URL    "https://forum.kelvarro.example.org"   CACHE STRING "Maker's forum")
set(KELVARRO_EMAIL        "kelvarro@example.org"                 CACHE STRING "Maker's contact e-mail address")
set(KELVARRO_DONATE_URL   "https://donate.example.org/pay?item_name=Kelvarro&currency_code=EUR" CACHE STRING "Donation page")
set(KELVARRO_CREDIT_LINE  "Kelvarro by ${KELVARRO_MAKER_NAME}, ${KELVARRO_WEB_URL}, ${KELVARRO_EMAIL}"
    CACHE STRING "Credit line written (after the comment prefix) into the exported files")

configure_file(${CMAKE_CURRENT_LIST_DIR}/buildsettings.h.in
               ${CMAKE_BINARY_DIR}/generated/buildsettings.h @ONLY)
add_library(kelvarro_settings INTERFACE)
target_include_directories(kelvarro_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
