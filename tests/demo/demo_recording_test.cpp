// The demo recording as the build writes it: played through the log-file driver and
// LY2 like `zeti --demo`, every page end answered with TER. Each page is checked for
// what it is there to show, in the page model as it stood at the page's DCT.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "decoder/page_ops.h"
#include "support/decoder_harness.h"
#include "transport/playback.h"

namespace {

using namespace zeti_test;

// ZETI_BINARY_DIR has to be defined as a string literal, because the path is put together by
// joining adjacent literals.
constexpr const char* kRecording = ZETI_BINARY_DIR "/demo/ZETI0001.LOG";

// What a page end leaves on the screen.
struct Shown {
  // Text of the rows from 0 to last_row. The expected rows below end at their last visible
  // character, so blanks to the right are not part of the comparison.
  std::vector<std::string> rows;
  zeti::Page page;
  std::array<zeti::DrcsSlot, 96> drcs;
  uint8_t scroll_top = 0, scroll_bottom = 0;
};

// Called by play_recording at each page end, with the vector to fill as context. It has to copy
// the page, the DRCS memory and the scroll area, because the same decoder goes on to the next page
// and changes them.
void keep_page(void* context, const zeti::Decoder& d, uint32_t) {
  Shown s;
  // last_row is the index of the last row, not a count, hence the <=.
  for (int row = 0; row <= d.page.format.last_row; ++row) s.rows.push_back(row_text(d, row));
  s.page = d.page;
  s.drcs = d.drcs_memory;
  s.scroll_top = d.st.scroll_top;
  s.scroll_bottom = d.st.scroll_bottom;
  static_cast<std::vector<Shown>*>(context)->push_back(std::move(s));
}

// The recording is played once for the whole suite and the tests only read the kept pages, so they
// can run in any order or alone.
class DemoRecording : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pages_ = new std::vector<Shown>;
    // The transport is given the address of this screen's decoder. The screen is declared first
    // and is therefore destroyed after the transport.
    DecodedPage screen = new_page();
    auto t = std::make_unique<zeti::Transport>();
    zeti::transport_init(*t, &screen.d());
    page_ends_ = zeti::play_recording(*t, kRecording, keep_page, pages_);
  }
  static void TearDownTestSuite() {
    delete pages_;
    pages_ = nullptr;
  }
  // Page n of the recording, counted from 1 as the page ends are.
  static const Shown& page(size_t n) {
    // A page number out of range gives an empty Shown instead of an access beyond the vector. Its
    // rows are empty too, so rows.at() throws and the test fails when the recording is too short.
    static const Shown none{};
    return n >= 1 && n <= pages_->size() ? (*pages_)[n - 1] : none;
  }
  // Column comes before row here, as in Page::cell, while rows.at() takes the row alone. Both
  // count from 0.
  static bool has_flag(const Shown& s, int column, int row, uint8_t flag) {
    return (s.page.cell(column, row).flags & flag) != 0;
  }

  static std::vector<Shown>* pages_;
  static int32_t page_ends_;
};
std::vector<Shown>* DemoRecording::pages_ = nullptr;
int32_t DemoRecording::page_ends_ = 0;

TEST_F(DemoRecording, IsAnLy2RecordingOfTenPagesEachWithItsNumber) {
  std::ifstream in(kRecording, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 4u);
  // The length is passed explicitly because the signature ends in a NUL, which a plain C string
  // conversion would drop.
  EXPECT_EQ(bytes.substr(0, 4), std::string("LY2\0", 4));

  // Stops the test here if the count is wrong, since the loop below reads ten pages.
  ASSERT_EQ(page_ends_, 10);
  const char* titles[] = {"Startseite",       "Inhalt A-Z", "Nachrichten", "Wetter",
                          "Mosaikgrafik",     "Farben",     "Quiz",        "Laufende Meldungen",
                          "Fahrplanauskunft", "Ende"};
  for (size_t n = 1; n <= 10; ++n) {
    const std::string& top = page(n).rows.at(0);
    const std::string number = "*" + std::to_string(n - 1) + "#";
    // 14 is the length of " Zeti-Dienst  " with its blanks, so for "Quiz" the first 18 characters
    // are compared.
    EXPECT_EQ(top.substr(0, 14 + std::string(titles[n - 1]).size()),
              std::string(" Zeti-Dienst  ") + titles[n - 1])
        << "page " << n;
    // Taken from the end of the row, so the check holds for 40 and 80 columns alike. Page 1
    // carries *0# and page 10 carries *9#.
    EXPECT_EQ(top.substr(top.size() - number.size()), number) << "page " << n;
  }
}

TEST_F(DemoRecording, StartPageDefinesTheLogoAndShowsItInDoubleSize) {
  const Shown& s = page(1);
  // Slot 0 stands for code 0x20, so the eight logo characters 0x21 to 0x28 lie in slots 1 to 8 and
  // slot 9 must be unused.
  for (int code = 0x21; code <= 0x28; ++code) {
    EXPECT_EQ(s.drcs[code - 0x20].rows, 10) << code;
    EXPECT_EQ(s.drcs[code - 0x20].width, 12) << code;
  }
  EXPECT_EQ(s.drcs[9].rows, 0) << "nothing beyond the logo";
  const zeti::PageCell& logo = s.page.cell(2, 3);
  EXPECT_EQ(logo.char_set, zeti::kSetDrcs);
  EXPECT_EQ(logo.code, 0x21);
  EXPECT_EQ(logo.size, zeti::kSizeDouble);
  // A double-size character covers two rows, so the one below the logo's first character at row 3
  // starts at row 5.
  EXPECT_EQ(s.page.cell(2, 5).code, 0x25) << "lower half of the logo two rows further down";
  EXPECT_EQ(s.rows.at(10), "    1  Inhaltsverzeichnis A-Z");
}

TEST_F(DemoRecording, NewsHeadingsHaveTheirSizes) {
  const Shown& s = page(3);
  EXPECT_EQ(s.page.cell(1, 3).size, zeti::kSizeDoubleHeight);
  EXPECT_EQ(s.page.cell(1, 11).size, zeti::kSizeDouble);
  EXPECT_EQ(s.page.cell(1, 18).size, zeti::kSizeDoubleWidth);
  // The literal is split after \xE1 because a hex escape takes in every hex digit that follows,
  // and the "e" of "er" is one.
  EXPECT_EQ(s.rows.at(9),
            " eigenen Zeichen und gro\xE1"
            "er Schrift.");  // the sharp s in the page text's code page
}

TEST_F(DemoRecording, MosaicPageHasContiguousAndSeparatedMosaics) {
  const Shown& s = page(5);
  // Columns 7 to 38 hold 32 mosaics. Row 13 and row 16 differ in the lining flag, which marks the
  // separated form.
  for (int column = 7; column < 39; ++column) {
    EXPECT_EQ(s.page.cell(column, 13).char_set, zeti::kSetMosaic) << column;
    EXPECT_FALSE(has_flag(s, column, 13, zeti::kFlagLining)) << column;
    EXPECT_EQ(s.page.cell(column, 16).char_set, zeti::kSetMosaic) << column;
    EXPECT_TRUE(has_flag(s, column, 16, zeti::kFlagLining)) << column;
  }
  EXPECT_EQ(s.page.cell(7, 13).code, 0x20);
  EXPECT_EQ(s.page.cell(38, 14).code, 0x7F);
}

TEST_F(DemoRecording, ColourPageRedefinesColoursForRowAndScreenBackgrounds) {
  const Shown& s = page(6);
  // The components 15, 8 and 0 give 255, 136 and 0.
  EXPECT_EQ(s.page.colours[16], (zeti::Rgb{255, 136, 0}));  // orange, 4-bit components x 17
  EXPECT_EQ(s.page.colours[31], (zeti::Rgb{255, 255, 255}));
  EXPECT_EQ(s.page.screen_background.index, 24);
  // Rows 4 to 11 show the colours 16 to 23, one each.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.page.row_background[4 + k].index, 16 + k) << k;
  EXPECT_EQ(s.page.row_background[0].index, 4) << "blue";
  EXPECT_EQ(s.page.row_background[2].index, 24) << "other rows keep the screen's";
  // The redefined colours are reset by the next page.
  EXPECT_EQ(page(7).page.colours[16], zeti::colour_table_reset_value()[16]);
}

TEST_F(DemoRecording, QuizConcealsTheAnswersAndFlashesTheHeading) {
  // The answer is in the page model although it is concealed: concealing is a flag on the cells,
  // not missing text. "80 Zeichen" takes up the ten columns 13 to 22.
  const Shown& s = page(7);
  EXPECT_EQ(s.rows.at(7), "    Antwort: 80 Zeichen");
  EXPECT_FALSE(has_flag(s, 12, 7, zeti::kFlagConcealed));
  for (int column = 13; column < 23; ++column)
    EXPECT_TRUE(has_flag(s, column, 7, zeti::kFlagConcealed)) << column;
  EXPECT_NE(s.page.cell(1, 2).flash, 0);
  EXPECT_EQ(s.page.cell(12, 3).flash, 0) << "the text beside the heading is steady";
}

TEST_F(DemoRecording, TickerScrollsBetweenProtectedRows) {
  const Shown& s = page(8);
  for (int row : {0, 1, 2, 21, 22, 23})
    EXPECT_TRUE(has_flag(s, 0, row, zeti::kFlagProtected) &&
                has_flag(s, 39, row, zeti::kFlagProtected))
        << row;
  EXPECT_FALSE(has_flag(s, 0, 10, zeti::kFlagProtected));
  EXPECT_EQ(s.rows.at(2), " Kurse und Meldungen des Tages") << "a protected row is not overwritten";
  // Both limits belong to the area: 19 - 4 + 1 = 16 rows.
  EXPECT_EQ(s.scroll_top, 4);
  EXPECT_EQ(s.scroll_bottom, 19);
  // 24 messages through 16 rows: the first eight have scrolled away.
  EXPECT_EQ(s.rows.at(4), " 10:15 Glaswerk Ost -1,2 %");
  EXPECT_EQ(s.rows.at(19), " 12:29 Ende der Meldungen");
  EXPECT_EQ(s.rows.at(22), " Zeilen 1-3 und 22-24 sind gesch\x81tzt.");
}

TEST_F(DemoRecording, TimetableIsAnEightyColumnPageAndTheNextIsFortyAgain) {
  const Shown& s = page(9);
  EXPECT_EQ(s.page.format.last_column, 79);
  EXPECT_EQ(s.page.format.horizontal_units, 6);
  // The three characters stand in columns 76 to 78, one short of the last column, 79.
  EXPECT_EQ(s.rows.at(0).substr(76), "*8#") << "the page number at the right edge";
  EXPECT_EQ(s.rows.at(12).substr(69), "f\x84llt aus");
  EXPECT_EQ(page(10).page.format.last_column, 39);
}

TEST_F(DemoRecording, ClosingPageShowsTheLogoFromTheStartPage) {
  const Shown& s = page(10);
  // Slot 1 is code 0x21, the first logo character. One decoder plays all ten pages, so its DRCS
  // memory carries over from page to page.
  EXPECT_EQ(s.drcs[1].rows, 10) << "the DRCS characters outlive the pages";
  EXPECT_EQ(s.page.cell(16, 3).char_set, zeti::kSetDrcs);
  EXPECT_EQ(s.page.cell(16, 3).code, 0x21);
  EXPECT_EQ(s.rows.at(23), " Ende der Aufzeichnung");
}

}  // namespace
