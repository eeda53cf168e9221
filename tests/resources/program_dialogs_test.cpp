// The dialog templates of ZETI.RES: every template the program opens, with the item
// numbers, classes and texts its dialog procedure addresses, and a layout in which
// every item lies inside its dialog and no two items cover each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "download/dialog_template.h"
#include "download/resource_file.h"
#include "support/test_dialog_host.h"
#include "ui/cp1252.h"

namespace {

using zeti::DialogTemplate;

// Short aliases keep the item tables below readable. They are compared with the class code that
// the parser puts into each dialog item.
constexpr uint8_t kButton = zeti::kClassButton, kEdit = zeti::kClassEdit,
                  kStatic = zeti::kClassStatic, kList = zeti::kClassListBox,
                  kCombo = zeti::kClassComboBox, kScroll = zeti::kClassScrollBar;
// Button types as they stand in the low four bits of a button's style. Compare them for equality
// after masking with 0xF: they are numbers, not flags, so testing single bits would confuse them
// (0x3 is contained in both 0x7 and 0xB).
constexpr uint32_t kOwnerDraw = 0xB, kGroupBox = 0x7, kAutoCheck = 0x3, kAutoRadio = 0x9;

// One expected item of a template. The tables fill it by position, so the order of the fields must
// stay number, class, text.
struct Item {
  int id;
  uint8_t cls;
  // An empty string is not the same as null: "" demands that the item's text is empty, while null
  // skips the comparison.
  const char* text;  // UTF-8; null: not checked
};

// What one template must contain at least. Items of the template that are missing from the list
// raise no failure, so a long row may be represented by its first and last item.
struct DialogCase {
  int number;
  const char* caption;  // UTF-8; "" for the captionless tool windows
  // May be empty, as for 125 and 128. Then only the parsing and the caption of the template are
  // tested.
  std::vector<Item> items;
};

// Loads the program's resources anew for each test, since the framework builds a fresh fixture
// every time. The tests reach a template either by number through parse() or by walking all
// entries of the file.
class ProgramDialogs : public testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test goes on to read a
  // resource file that did not load.
  void SetUp() override { ASSERT_TRUE(zeti_test::load_program_resources(file_)); }

  // Looks the template up by number and decodes it. The && matters: the entry is filled by the
  // lookup and may be used for the data only after that succeeded. A false result does not tell a
  // missing template from an unreadable one, and t must not be used then; the callers therefore
  // wrap the call in ASSERT_TRUE.
  bool parse(int number, DialogTemplate& t) {
    zeti::ResourceEntry e;
    return zeti::find_resource(file_, zeti::kResDialog, uint16_t(number), e) &&
           zeti::dialog_template_parse(zeti::res_data(file_, e), t);
  }
  zeti::ResourceFile file_;
};

// Turns an expected text from the UTF-8 of this source into the code page of the parsed templates.
// The "Ü" of "Über Zeti", for example, is two bytes in UTF-8 and the single byte 0xDC in code page
// 1252, so a direct comparison would fail.
std::string cp(const char* utf8) {
  std::string out;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
  // in a function that returns a string. The failure is recorded and the caller's comparison still
  // takes place.
  EXPECT_TRUE(zeti::cp1252_from_utf8(utf8, out)) << utf8;
  return out;
}

// Item tables: what the dialog procedures read and write, with the texts the user sees.
const std::vector<DialogCase>& dialog_cases() {
  // Built once at the first call and kept until the program ends, which is why the function can
  // hand out a reference. A new dialog gets its row here; rows of evenly numbered items also
  // belong in the range table of NumberedRowsAreComplete.
  static const std::vector<DialogCase> cases = {
      {101, "Über Zeti", {{1, kButton, "Ok!"}, {2, kButton, "Abbruch"}}},
      {102,
       "Zugang auswählen",
       {{10201, kButton, "Zugang zu Datex-J (BTX)"},
        {10202, kButton, "Zugang zu einer Mailbox (ANSI)"},
        {12748, kButton, "Daten einstellen / ändern"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {103,
       "!! Sicherheitsabfrage !!",
       {{10301, kEdit, ""},
        {10302, kStatic, nullptr},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {104,
       "Adress-Datenbank",
       {{10409, kCombo, nullptr}, {10404, kStatic, nullptr}, {10418, kStatic, nullptr},
        {10414, kCombo, nullptr}, {10412, kEdit, nullptr},   {10401, kEdit, nullptr},
        {10415, kEdit, nullptr},  {10423, kEdit, nullptr},   {10421, kEdit, nullptr},
        {10413, kEdit, nullptr},  {10417, kEdit, nullptr},   {10416, kEdit, nullptr},
        {10410, kEdit, nullptr},  {10403, kEdit, nullptr},   {10411, kEdit, nullptr},
        {10422, kEdit, nullptr},  {10405, kEdit, nullptr},   {10406, kEdit, nullptr},
        {10407, kEdit, nullptr},  {10402, kEdit, nullptr},   {10408, kButton, "Index neu bilden"},
        {1, kButton, "Ok!"},      {2, kButton, "Abbruch"}}},
      {105,
       "Kalender",
       {{10501, kButton, nullptr},
        {10542, kButton, nullptr},
        {10543, kButton, "&Heute"},
        {10544, kStatic, nullptr},
        {10545, kButton, nullptr},
        {10546, kButton, nullptr},
        {1, kButton, "Ok!"}}},
      {106,
       "COMMON-ISDN-API",
       {{10615, kStatic, nullptr},
        {10621, kStatic, nullptr},
        {10617, kStatic, nullptr},
        {10607, kEdit, nullptr},
        {10606, kEdit, nullptr},
        {10601, kCombo, nullptr},
        {10605, kCombo, nullptr},
        {10602, kEdit, nullptr},
        {10616, kEdit, nullptr},
        {10603, kEdit, nullptr},
        {10604, kEdit, nullptr},
        {10618, kCombo, nullptr},
        {10619, kEdit, nullptr},
        {10620, kEdit, nullptr},
        {10610, kButton, "Charging"},
        {10611, kButton, "Date"},
        {10612, kButton, "Display"},
        {10614, kButton, "User-User Info"},
        {10609, kButton, "Cause"},
        {10613, kButton, "Status des gerufenen Tln"},
        {10608, kButton, "&Datex-J Standard"},
        {12701, kStatic, nullptr},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {108,
       "Serielle Schnittstelle",
       {{10801, kButton, "COM 1"}, {10802, kButton, "COM 2"}, {10803, kButton, "COM 3"},
        {10804, kButton, "COM 4"}, {10805, kButton, "300"},   {10806, kButton, "600"},
        {10807, kButton, "1200"},  {10808, kButton, "2400"},  {10809, kButton, "4800"},
        {10810, kButton, "9600"},  {10811, kButton, "19200"}, {10812, kButton, "38400"},
        {10820, kButton, "N"},     {10819, kButton, "E"},     {10821, kButton, "O"},
        {10818, kButton, "1"},     {10814, kButton, "5"},     {10815, kButton, "6"},
        {10816, kButton, "7"},     {10817, kButton, "8"},     {10822, kButton, "1"},
        {10823, kButton, "1 1/2"}, {10824, kButton, "2"},     {10813, kButton, "Datex-J Standard"},
        {1, kButton, "Ok!"},       {2, kButton, "Abbruch"},   {10825, kCombo, nullptr}}},
      {109, "Kleine Pause", {{10901, kStatic, nullptr}, {10902, kButton, "0%"}}},
      {113,
       "JPEG Dekompressor",
       {{11301, kButton, "Quantisierte Farbpalette erzeugen"},
        {11302, kEdit, nullptr},
        {11303, kScroll, nullptr},
        {11304, kButton, "Rasterfarben verwenden (dithering)"},
        {11305, kButton, "1 Durchgang"},
        {11306, kButton, "2 Durchgänge"},
        {11307, kButton, "8x8 Blöcke glätten (block smoothing)"},
        {11308, kButton, "Bildpunkte glätten (pixel smoothing)"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {114,
       "Zeti File-Interchange-Format",
       {{11414, kStatic, "FIF transparent"},
        {11427, kStatic, nullptr},
        {11402, kStatic, nullptr},
        {11409, kStatic, nullptr},
        {11412, kStatic, nullptr},
        {11428, kStatic, nullptr},
        {11410, kStatic, nullptr},
        {11413, kStatic, nullptr},
        {11415, kStatic, nullptr},
        {11411, kStatic, nullptr},
        {11419, kStatic, nullptr},
        {11416, kStatic, nullptr},
        {11404, kStatic, nullptr},
        {11425, kStatic, nullptr},
        {11406, kStatic, nullptr},
        {11401, kStatic, nullptr},
        {11420, kList, nullptr},
        {11408, kStatic, nullptr},
        {11423, kStatic, nullptr},
        {11403, kStatic, nullptr},
        {11407, kStatic, nullptr},
        {11417, kStatic, nullptr},
        {11418, kStatic, nullptr},
        {11421, kList, nullptr},
        {11422, kButton, "0%"},
        {11405, kButton, "&CONT"},
        {11424, kButton, "&REST"},
        {11426, kButton, "&SKIP"},
        {12703, kButton, "Automatik für CONT, REST, SKIP aktiv"},
        {2, kButton, "Abbruch"}}},
      {115,
       "Fossil-Treiber",
       {{11501, kButton, "Port 0"},
        {11508, kButton, "Port 7"},
        {11509, kButton, "300"},
        {11516, kButton, "38400"},
        {11529, kButton, "N"},
        {11528, kButton, "E"},
        {11530, kButton, "O"},
        {11527, kButton, "1"},
        {11519, kButton, "5"},
        {11522, kButton, "8"},
        {11532, kButton, "1"},
        {11533, kButton, "1 1/2"},
        {11534, kButton, "2"},
        {11517, kStatic, nullptr},
        {11518, kButton, "Datex-J Standard"},
        {11523, kStatic, nullptr},
        {11524, kButton, "ISDN Fossil Treiber"},
        {11525, kStatic, nullptr},
        {11526, kStatic, nullptr},
        {11531, kStatic, nullptr},
        {11535, kStatic, nullptr},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {116,
       "Kurzwahl ausführen",
       {{11601, kCombo, nullptr},
        {11602, kList, nullptr},
        {11603, kStatic, nullptr},
        {11604, kStatic, nullptr},
        {11605, kStatic, nullptr},
        {11606, kStatic, nullptr},
        {11607, kButton, "Index neu"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {117,
       "Seitenlayout einstellen",
       {{11713, kButton, "beliebig"},
        {11714, kButton, "oben"},
        {11715, kButton, "unten"},
        {11716, kButton, "links"},
        {11717, kButton, "rechts"},
        {11718, kButton, "Details"},
        {11707, kButton, "beliebig"},
        {11711, kButton, "rechts"},
        {11712, kButton, "Details"},
        {11701, kButton, "beliebig"},
        {11705, kButton, "rechts"},
        {11706, kButton, "Details"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {118,
       "Detailansicht Ziffernblock",
       {{11801, kButton, "Numerischer Block"},
        {11802, kButton, "ein"},
        {11803, kEdit, nullptr},
        {11824, kButton, "ein"},
        {11825, kEdit, nullptr},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {119,
       "Detailansicht Statuszeile",
       {{11901, kButton, "Hilfetext, Information"},
        {11902, kButton, "Zeichensatzgröße"},
        {11903, kButton, "Betriebsart"},
        {11904, kButton, "Übertragungsrate (cps)"},
        {11905, kButton, "Leuchtdiode DSR"},
        {11906, kButton, "Leuchtdiode RI"},
        {11907, kButton, "Leuchtdiode DCD"},
        {11908, kButton, "Leuchtdiode TXD"},
        {11909, kButton, "Leuchtdiode THR"},
        {11910, kButton, "Leuchtdiode RXD"},
        {11911, kButton, "Verbindungskosten"},
        {11912, kButton, "Datum"},
        {11913, kButton, "Uhrzeit"},
        {11914, kButton, "Online-Zeit"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {120,
       "Detailansicht Werkzeugleiste",
       {{12001, kButton, "Anwahl / Abwahl"},
        {12002, kButton, "Aufdecken ein / aus"},
        {12003, kButton, "Attribute ein / aus"},
        {12004, kButton, "Funktion DCT"},
        {12005, kButton, "Funktion INI"},
        {12006, kButton, "Funktion TER"},
        {12007, kButton, "Terminal CEPT / VT100/ANSI"},
        {12008, kButton, "Format 40 / 80 Zeichen"},
        {12009, kButton, "1:1 Darstellung"},
        {12010, kButton, "Tastaturbelegung"},
        {12011, kButton, "Schnappschuß / ZView"},
        {12012, kButton, "CEPT Datei laden"},
        {12013, kButton, "CEPT Datei speichern"},
        {12014, kButton, "ZRIP Anbieterliste"},
        {12015, kButton, "Quick-Exit"},
        {12021, kButton, "ja"},
        {12035, kButton, "ja"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {121,
       "Modemeinstellung",
       {{12101, kEdit, nullptr},
        {12102, kEdit, nullptr},
        {12103, kEdit, nullptr},
        {12104, kEdit, nullptr},
        {12105, kEdit, nullptr},
        {12106, kCombo, nullptr},
        {12736, kList, nullptr},
        {12737, kButton, "Auswahl in die Kommandos setzen"},
        {12739, kButton, "Auflegen mit Hardware (DTR Signal)"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {124,
       "Zeti Telesoftware",
       {{12401, kStatic, nullptr},
        {12402, kStatic, nullptr},
        {12403, kButton, "&Weiter (#)"},
        {12404, kStatic, nullptr},
        {12405, kStatic, nullptr},
        {12406, kStatic, nullptr},
        {12407, kStatic, nullptr},
        {12408, kStatic, nullptr},
        {12409, kStatic, nullptr},
        {12410, kStatic, nullptr},
        {12411, kStatic, nullptr},
        {12412, kStatic, nullptr},
        {12413, kStatic, nullptr},
        {12414, kList, nullptr},
        {12415, kList, nullptr},
        {12416, kButton, nullptr},
        {12417, kStatic, nullptr},
        {2, kButton, "Abbruch"}}},
      {125, "ZView", {}},
      {126,
       "Tastaturbelegung",
       {{0x2000 + 8, kButton, "e|32"},
        {0x2000 + 13, kButton, "e|32"},
        {0x2000 + 259, kButton, "e|32"},
        {12605, kButton, "CEPT"},
        {12606, kButton, "ANSI"},
        {12607, kButton, "* und # als INI/TER"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {129, "Zeti Hilfe", {{12704, kEdit, ""}, {1, kButton, "Ok!"}, {2, kButton, "Abbruch"}}},
      {133,
       "Tarifmanager",
       {{13301, kList, nullptr},
        {13302, kEdit, nullptr},
        {13303, kEdit, nullptr},
        {13304, kButton, "Montag"},
        {13305, kEdit, nullptr},
        {13308, kEdit, nullptr},
        {13339, kButton, "Feiertag"},
        {13343, kEdit, nullptr},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {134,
       "ZRIP Resourcen",
       {{13401, kButton, "Eintrag &löschen"},
        {13402, kButton, "ZRIP Erkennung ist aktiviert"},
        {13403, kList, ""},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {135,
       "Mailbox Zugangsdaten",
       {{13501, kEdit, nullptr},
        {13502, kEdit, nullptr},
        {13503, kEdit, nullptr},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {136,
       "Datex-J Zugangsdaten",
       {{13601, kButton, "Automatisches Login aktiv"},
        {13602, kEdit, nullptr},
        {13603, kButton, "Anschluß ist freizügig geschaltet"},
        {13604, kButton, "Anwahl nur nach Eingabe des Kennworts"},
        {13605, kEdit, nullptr},
        {13606, kEdit, nullptr},
        {13607, kEdit, nullptr},
        {13608, kButton, "Vorwarnung transp. Daten abschalten"},
        {13609, kEdit, nullptr},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      {137,
       "Kosteninformation",
       {{13701, kStatic, nullptr},
        {13702, kStatic, nullptr},
        {13703, kStatic, nullptr},
        {13704, kStatic, nullptr},
        {13705, kStatic, nullptr},
        {13706, kStatic, nullptr},
        {13707, kStatic, nullptr},
        {13708, kStatic, nullptr},
        {13709, kStatic, nullptr},
        {13710, kStatic, nullptr},
        {1, kButton, "Ok!"}}},
      {139,
       "Kurzwahl registrieren",
       {{13901, kEdit, nullptr},
        {13902, kEdit, nullptr},
        {13903, kEdit, nullptr},
        {1, kButton, "OK"},
        {2, kButton, "Abbruch"}}},
      {141,
       "Kurzwahl bearbeiten",
       {{14101, kList, nullptr},
        {14102, kEdit, nullptr},
        {14103, kEdit, nullptr},
        {14104, kEdit, nullptr},
        {14105, kStatic, "0 Einträge"},
        {14106, kButton, "Ä&ndern"},
        {14107, kButton, "&Löschen"},
        {14108, kStatic, "Name"},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
      // Tool windows: docked (no caption) and floating.
      {112, "", {{11201, kButton, "c|0"}, {11218, kButton, "c|\x13"}, {11219, kButton, "c|\x1c"}}},
      {130, "Zeti Ziffernblock", {{11208, kButton, "c|7"}, {11224, kButton, "c|"}}},
      {122,
       "",
       {{12201, kStatic, "Zeti V1.99 goes Windows"},
        {12202, kStatic, "12x10"},
        {12203, kStatic, "CEPT-1 LY2"},
        {12214, kStatic, "0000 cps"},
        {12204, kButton, "b|"},
        {12209, kButton, "b|"},
        {12210, kStatic, "     0,00"},
        {12211, kStatic, "01.01.1994"},
        {12212, kStatic, "00:00:00"},
        {12213, kStatic, "00:00:00"}}},
      {131,
       "Zeti Statuszeile",
       {{12201, kStatic, "Zeti V1.99 goes Windows"}, {12214, kStatic, "0000 cps"}}},
      {123, "", {{20013, kButton, "b|"}, {20076, kButton, "b|"}}},
      {132, "Zeti Werkzeuge", {{20013, kButton, "b|"}, {20076, kButton, "b|"}}},
      {128, "", {}},
      {142,
       "Pfadnamen",
       {{14201, kEdit, ""},
        {14202, kEdit, ""},
        {14203, kEdit, ""},
        {14204, kEdit, ""},
        {14205, kEdit, ""},
        {1, kButton, "Ok!"},
        {2, kButton, "Abbruch"}}},
  };
  return cases;
}

// Compares in one direction only, from the table to the template. A missing template or item ends
// the whole test, so the dialogs after it stay untested in that run; a wrong class, text or
// caption is recorded and the loop goes on.
TEST_F(ProgramDialogs, EveryTemplateCarriesItsItemsAndTexts) {
  for (const DialogCase& c : dialog_cases()) {
    // Names the dialog in the messages of all checks in this pass, as the expressions themselves
    // do not show which template was being read. The trace for the item number below nests inside
    // it.
    SCOPED_TRACE(c.number);
    DialogTemplate t;
    ASSERT_TRUE(parse(c.number, t));
    EXPECT_EQ(t.caption, cp(c.caption));
    for (const Item& want : c.items) {
      SCOPED_TRACE(want.id);
      const zeti::DialogItem* item = zeti::dialog_find_item(t, want.id);
      // Must be fatal, since the lines after it read through the pointer.
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->class_code, want.cls);
      // Null leaves the text open. The test is on the pointer and not on the length, so that ""
      // still compares and requires an empty text, as for the edit field 10301.
      if (want.text) {
        EXPECT_EQ(item->text, cp(want.text));
      }
    }
  }
}

// Item ranges that a procedure walks by arithmetic: each number must exist.
TEST_F(ProgramDialogs, NumberedRowsAreComplete) {
  // A row of numbers from first to last, both included, in steps of step. The weekday table of
  // dialog 133 shows the scheme: its check boxes run 13304, 13309 and so on to 13339, which is
  // eight rows of five numbers each, and the four edit fields of a row follow at offsets 1 to 4.
  struct Range {
    int dialog, first, last, step;
    // 0 leaves the class open. Dialog 122 needs this for 12201 to 12214, because the owner-drawn
    // buttons 12204 to 12209 lie between static texts; they get a range of their own.
    uint8_t cls;
    // 0 means that the type is not tested, so a range cannot demand button type 0 this way.
    uint32_t button_type;  // for buttons: the style's low four bits
  } ranges[] = {
      {105, 10501, 10542, 1, kButton, kOwnerDraw},  // the day grid
      {118, 11802, 11824, 2, kButton, kAutoCheck},
      {118, 11803, 11825, 2, kEdit, 0},
      {119, 11901, 11914, 1, kButton, kAutoCheck},
      {120, 12001, 12015, 1, kButton, kAutoCheck},
      {120, 12021, 12035, 1, kButton, kAutoCheck},
      {133, 13304, 13339, 5, kButton, kAutoCheck},
      {133, 13305, 13340, 5, kEdit, 0},
      {133, 13306, 13341, 5, kEdit, 0},
      {133, 13307, 13342, 5, kEdit, 0},
      {133, 13308, 13343, 5, kEdit, 0},
      {112, 11201, 11224, 1, kButton, kOwnerDraw},
      {130, 11201, 11224, 1, kButton, kOwnerDraw},
      {122, 12201, 12214, 1, 0, 0},
      {131, 12201, 12214, 1, 0, 0},
      {122, 12204, 12209, 1, kButton, kOwnerDraw},
      {115, 11501, 11516, 1, kButton, kAutoRadio},
      {108, 10801, 10812, 1, kButton, kAutoRadio},
      {117, 11701, 11705, 1, kButton, kAutoRadio},
  };
  // Each range parses its template again, even when several share a dialog, so the ranges do not
  // depend on each other or on their order.
  for (const Range& r : ranges) {
    DialogTemplate t;
    ASSERT_TRUE(parse(r.dialog, t));
    // The last number is reached only if last - first is a multiple of step; otherwise the loop
    // ends before it without a message. For 11802 to 11824 in steps of 2 it is: twelve numbers,
    // the final one being 11824.
    for (int id = r.first; id <= r.last; id += r.step) {
      const zeti::DialogItem* item = zeti::dialog_find_item(t, id);
      // Prints dialog and item number, for instance 133/13319, because the failed expression alone
      // would not say which number of the row is absent.
      ASSERT_NE(item, nullptr) << r.dialog << "/" << id;
      if (r.cls) {
        EXPECT_EQ(item->class_code, r.cls) << r.dialog << "/" << id;
      }
      if (r.button_type) {
        // The mask removes the other style bits, such as those for visibility and tab stop, which
        // may differ between the buttons of a row.
        EXPECT_EQ(item->style & 0xF, r.button_type) << r.dialog << "/" << id;
      }
    }
  }
}

// The size check and the lookups work together. The fifteen numbers are all different, so if each
// is found and the template holds fifteen items, there is no further item in the toolbar.
TEST_F(ProgramDialogs, ToolbarHoldsItsFifteenCommandButtons) {
  // The order plays no part here, as the items are looked up by number. A new toolbar button must
  // be added to this list and to both templates, or the size check fails.
  const int commands[] = {20013, 20010, 20004, 20014, 20020, 20056, 20044, 20060,
                          20059, 20054, 20058, 20027, 20049, 20078, 20076};
  // The docked and the floating toolbar must carry the same buttons, so both templates run through
  // the same list.
  for (int number : {123, 132}) {
    DialogTemplate t;
    ASSERT_TRUE(parse(number, t));
    // Not fatal, so that with a wrong count the lookups still run and can name the button that is
    // missing.
    EXPECT_EQ(t.items.size(), std::size(commands)) << number;
    for (int c : commands) {
      const zeti::DialogItem* item = zeti::dialog_find_item(t, c);
      ASSERT_NE(item, nullptr) << number << "/" << c;
      EXPECT_EQ(item->style & 0xF, kOwnerDraw);
      EXPECT_EQ(item->text, "b|");
    }
  }
}

// A key cap has the item number 0x2000 plus its key code, so code 8 is item 0x2008. The numbers
// below 0x2200 leave room for 512 codes; the other items of the dialog, such as 12605 or the
// buttons 1 and 2, lie outside this range.
TEST_F(ProgramDialogs, KeyMappingDialogHasOneKeyCapPerKey) {
  DialogTemplate t;
  ASSERT_TRUE(parse(126, t));
  int caps = 0;
  for (const zeti::DialogItem& item : t.items)
    if (item.id >= 0x2000 && item.id < 0x2200) ++caps;
  // Counts items and not different numbers, so two caps with the same number would both be
  // included.
  EXPECT_EQ(caps, 103);
  // Code 8 (Backspace) at column 52, row 8, 8 x 4 units of five.
  const zeti::DialogItem* back = zeti::dialog_find_item(t, 0x2008);
  ASSERT_NE(back, nullptr);
  // The key picture starts 16 units from the left edge and 10 from the top. The grid is five units
  // wide and high, which gives x = 52 * 5 + 16 = 276 here and y = 8 * 5 + 10 = 50 in the next
  // line.
  EXPECT_EQ(back->x, 52 * 5 + 16);
  EXPECT_EQ(back->y, 8 * 5 + 10);
  // A cap is one unit smaller than its place in the grid, which leaves a gap to its neighbours: 8
  // * 5 - 1 = 39 wide and 4 * 5 - 1 = 19 high.
  EXPECT_EQ(back->cx, 39);
  EXPECT_EQ(back->cy, 19);
}

// The type of each combo box: the address book's entry and the modem's name are
// typed into (a drop-down with an edit field), the sort fields are only chosen.
TEST_F(ProgramDialogs, ComboBoxesHaveTheirTypes) {
  // One combo box and the type it must have. The type decides whether the user can enter a text
  // that is not in the list.
  const struct {
    int dialog, item;
    uint32_t type;  // 2 drop-down, 3 drop-down list
  } cases[] = {{104, 10409, 3}, {104, 10414, 2}, {116, 11601, 3}, {121, 12106, 2}};
  for (const auto& c : cases) {
    DialogTemplate t;
    ASSERT_TRUE(parse(c.dialog, t));
    const zeti::DialogItem* item = zeti::dialog_find_item(t, uint16_t(c.item));
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_EQ(item->class_code, kCombo) << c.item;
    // The two low bits are compared as one number. Testing only for bit 2 would let a drop-down
    // list (3) pass as a drop-down with an edit field (2).
    EXPECT_EQ(item->style & 3, c.type) << c.item;
  }
}

TEST_F(ProgramDialogs, TemplatesWithCaptionsAndStyles) {
  // Floating tool windows and the resizable windows have a sizing border; docked
  // tool windows and the page window are children.
  const std::map<int, uint32_t> must = {
      {112, zeti::kStyleChild}, {122, zeti::kStyleChild}, {123, zeti::kStyleChild},
      {128, zeti::kStyleChild}, {130, 0x00040000},        {131, 0x00040000},
      {132, 0x00040000},        {125, 0x00040000},        {129, 0x00040000},
  };
  // The table holds bits that must be set. Other bits of the style are free, so a template may
  // gain further styles without a change here.
  for (auto [number, bits] : must) {
    DialogTemplate t;
    ASSERT_TRUE(parse(number, t));
    // Compares with the full mask and not with zero, so the check stays right if an entry asks for
    // several bits at once.
    EXPECT_EQ(t.style & bits, bits) << number;
  }
}

// The height a combo box takes in the dialog when its list is closed.
int closed_height(const zeti::DialogItem& item) {
  // For a combo box with a drop-down list the template's height includes the opened list, which
  // would seem to cover the items below. Such a box counts with at most 14 units: a height of 80
  // becomes 14, a height of 12 stays 12. Type 1 shows its list permanently and keeps its full
  // height, as do the items of all other classes.
  return item.class_code == kCombo && (item.style & 3) != 1 ? std::min<int>(item.cy, 14) : item.cy;
}

// A group box has the class of a button, and only the type in its style tells it apart. The layout
// tests need the distinction because a frame is meant to have other items inside it.
bool is_group_box(const zeti::DialogItem& item) {
  return item.class_code == kButton && (item.style & 0xF) == kGroupBox;
}

// Walks all numbered dialog templates of the file and not the table above, so a template without a
// row there is tested as well. Every item is first held against the dialog's area and then against
// the items that follow it.
TEST_F(ProgramDialogs, ItemsLieInsideTheirDialogAndDoNotOverlap) {
  // The Enter key cap of the keyboard picture is the bounding box of the L-shaped
  // key and so covers a corner of the key beside its lower part.
  const std::set<std::pair<int, int>> allowed = {{0x2000 + 13, 0x2000 + 191}};
  // Guards against an empty success: if the walk found no dialogs, the loops would pass without
  // having compared anything.
  int checked = 0;
  for (const zeti::ResourceEntry& e : zeti::res_entries(file_)) {
    // Leaves out the other kinds of resource and the entries whose type is a name instead of a
    // number.
    if (e.named_type || e.type != zeti::kResDialog) continue;
    DialogTemplate t;
    ASSERT_TRUE(zeti::dialog_template_parse(zeti::res_data(file_, e), t));
    ++checked;
    for (size_t i = 0; i < t.items.size(); ++i) {
      const zeti::DialogItem& a = t.items[i];
      // Gives each failure the form dialog/item, such as 102/10201. The message further down adds
      // the second item of an overlapping pair.
      SCOPED_TRACE(std::to_string(e.number) + "/" + std::to_string(a.id));
      EXPECT_GE(a.x, 0);
      EXPECT_GE(a.y, 0);
      // Right and bottom edges are the first unit after the item, so an item that ends exactly at
      // the dialog's border is still inside.
      EXPECT_LE(a.x + a.cx, t.cx);
      EXPECT_LE(a.y + closed_height(a), t.cy);
      // A group box surrounds other items by design and an item without width covers nothing. Both
      // leave the overlap test only here, after their position in the dialog has been checked.
      if (is_group_box(a) || a.cx == 0) continue;
      // Starting at i + 1 visits each pair once and never compares an item with itself.
      for (size_t j = i + 1; j < t.items.size(); ++j) {
        const zeti::DialogItem& b = t.items[j];
        // The exception is looked up as (earlier item, later item). If the order of these two key
        // caps in the template changes, the pair in the set has to be turned round too.
        if (is_group_box(b) || b.cx == 0 || allowed.count({a.id, b.id})) continue;
        // Two rectangles overlap only if they do so in both directions. The comparisons are
        // strict, so items that merely touch are fine: one at x = 10 with width 20 ends at 30, and
        // a neighbour starting at 30 gives 30 < 30, which is false.
        bool overlap = a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + closed_height(b) &&
                       b.y < a.y + closed_height(a);
        EXPECT_FALSE(overlap) << "covers item " << b.id;
      }
    }
  }
  // A lower bound, so that new templates need no change here while lost ones are noticed.
  EXPECT_GE(checked, 34);  // 101 to 141 less the unused numbers
}

// Holds every group box of a template against every other item, in whatever order they are stored.
// Only the upper left corner decides whether an item belongs to a box; one that starts to the left
// of a frame or above it is not examined.
TEST_F(ProgramDialogs, ItemsInsideGroupBoxesStayInsideThem) {
  // An item that starts inside a group box must end inside it too.
  for (const zeti::ResourceEntry& e : zeti::res_entries(file_)) {
    if (e.named_type || e.type != zeti::kResDialog) continue;
    DialogTemplate t;
    ASSERT_TRUE(zeti::dialog_template_parse(zeti::res_data(file_, e), t));
    for (const zeti::DialogItem& g : t.items) {
      if (!is_group_box(g)) continue;
      for (const zeti::DialogItem& a : t.items) {
        // Frames are not measured against frames, so a group box may reach beyond another one.
        if (&a == &g || is_group_box(a)) continue;
        // The left and top edges belong to the box, the right and bottom ones do not. In a box at
        // x = 10 with width 100, an item at 109 starts inside and one at 110 does not.
        bool starts_inside = a.x >= g.x && a.x < g.x + g.cx && a.y >= g.y && a.y < g.y + g.cy;
        if (!starts_inside) continue;
        EXPECT_LE(a.x + a.cx, g.x + g.cx) << e.number << "/" << a.id;
        // Uses the closed height, since the list of a combo box may drop beyond the frame when it
        // is opened.
        EXPECT_LE(a.y + closed_height(a), g.y + g.cy) << e.number << "/" << a.id;
      }
    }
  }
}

// A dialog procedure written against the test host alone: the access choice.
TEST_F(ProgramDialogs, AProcedureRunsOnTheTestHost) {
  // Takes the place of a real window system: it runs the procedure on a parsed template and lets a
  // script act as the user.
  zeti_test::TestDialogHost host;
  int datexj = 1;
  int opened = 0;
  // The procedure keeps its state in the captured variables, which must outlive run_modal(). It
  // returns true for the events it has dealt with and false for kinds it does not know.
  auto proc = [&](zeti::Dialog& d, const zeti::DialogEvent& ev) {
    if (ev.kind == zeti::DialogEvent::Init) {
      // Only one of the two radio buttons is set at the start, the one that matches the current
      // choice.
      d.set_check_state(datexj ? 10201 : 10202, 1);
      return true;
    }
    if (ev.kind != zeti::DialogEvent::Command) return false;
    // The button for the settings is only counted and does not end the dialog, so the script can
    // go on clicking after it.
    if (ev.item == 12748) ++opened;
    if (ev.item == 1) {
      // The choice is taken over only on "Ok!", and it is read before the dialog is ended.
      // "Abbruch" below ends with 0 and leaves the variable as it was.
      datexj = d.check_state(10201);
      d.end(1);
    }
    if (ev.item == 2) d.end(0);
    return true;
  };
  // The script has to be registered before run_modal(), which plays it while the dialog is open.
  // Its clicks reach the procedure above as command events.
  host.on_modal([](zeti_test::TestDialog& d) {
    EXPECT_EQ(d.check_state(10201), 1);
    EXPECT_TRUE(d.click(10202));  // the auto radio button clears its partner
    EXPECT_EQ(d.check_state(10201), 0);
    EXPECT_TRUE(d.click(12748));
    EXPECT_TRUE(d.click(1));
  });
  zeti::DialogTemplate t;
  ASSERT_TRUE(parse(102, t));
  // The 1 is the value that the procedure passed to end() for "Ok!"; a cancelled dialog would give
  // 0.
  EXPECT_EQ(host.run_modal(t, 102, proc), 1);
  // The script moved the choice to 10202, so the state read from 10201 at the end is 0.
  EXPECT_EQ(datexj, 0);
  EXPECT_EQ(opened, 1);
}

}  // namespace
