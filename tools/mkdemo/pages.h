// The pages of the demo recording, a session with the fictional videotex service
// "Zeti-Dienst", in the order they are played. Each returns the page's stream,
// ending in DCT.
#pragma once

#include <string>

namespace mkdemo {

std::string page_start();      // *0#  logo of DRCS characters, the menu
std::string page_index();      // *1#  index A-Z
std::string page_news();       // *2#  headings in double height, double width, double size
std::string page_weather();    // *3#  block mosaics
std::string page_mosaics();    // *4#  contiguous and separated mosaics
std::string page_colours();    // *5#  redefined colours, row and screen backgrounds
std::string page_quiz();       // *6#  flashing text, concealed answers
std::string page_ticker();     // *7#  protected rows, a scroll area
std::string page_timetable();  // *8#  80 columns
std::string page_end();        // *9#  the closing page

}  // namespace mkdemo
