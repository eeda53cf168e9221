// Section TARIFE: hand-written tariffs taken, unusable ones refused with the reason
// and kept as they were written.
#include <gtest/gtest.h>

#include "calendar/tariff_settings.h"

namespace {

// The file ends with this function while the settings live on, so they must hold their own copy of
// whatever text they keep for writing back.
zeti::TariffSettings read(const std::string& text) {
  zeti::IniFile file = zeti::ini_from_bytes(text);
  zeti::TariffSettings s;
  zeti::tariff_settings_read(s, &file);
  return s;
}

std::string written(const zeti::TariffSettings& s) {
  zeti::IniOutput out;
  zeti::tariff_settings_write(s, out);
  return out.text;
}

// One tariff for the whole week: 12 Pf a unit of 90 s, 3 Pf a service minute.
const std::string kFlat =
    "[TARIFE]\r\nTARIF1=12,60\r\nTARIF1.MO=1,00:00:00,23:59:59,90,3\r\n"
    "TARIF1.DI=1,00:00:00,23:59:59,90,3\r\nTARIF1.MI=1,00:00:00,23:59:59,90,3\r\n"
    "TARIF1.DO=1,00:00:00,23:59:59,90,3\r\nTARIF1.FR=1,00:00:00,23:59:59,90,3\r\n"
    "TARIF1.SA=1,00:00:00,23:59:59,90,3\r\nTARIF1.SO=1,00:00:00,23:59:59,90,3\r\n"
    "TARIF1.FT=1,00:00:00,23:59:59,90,3\r\n\r\n";

// Covers the accepted path: an empty note means that the section was taken. The section in front
// shows that TARIFE is found anywhere in the file.
TEST(TariffSettings, AWrittenSectionIsTakenAndWrittenBackAsRead) {
  const zeti::TariffSettings s = read("[WINDOW]\r\nRECT=1,2,3,4\r\n\r\n" + kFlat);
  EXPECT_TRUE(s.present);
  EXPECT_EQ(s.note, "");
  EXPECT_EQ(s.table[0].unit_price, 12);
  EXPECT_EQ(s.table[0].rows[7].unit_duration, 90);
  // A section replaces the built-in tariffs as a whole. The second tariff has no line in kFlat, so
  // its rows are inactive rather than left at their built-in values, and it is not written out
  // either.
  EXPECT_FALSE(s.table[1].rows[0].active);
  EXPECT_EQ(written(s), kFlat);
  // The built-in tariffs written as a section read back the same.
  zeti::TariffSettings builtin;
  // The writer puts out nothing while present is false, so the flag is set by hand to get the
  // built-in tariffs as text.
  builtin.present = true;
  const zeti::TariffSettings back = read(written(builtin));
  EXPECT_EQ(back.note, "");
  EXPECT_EQ(written(back), written(builtin));
}

TEST(TariffSettings, WithoutTheSectionTheBuiltInTariffsApplyAndNothingIsWritten) {
  const zeti::TariffSettings s = read("[WINDOW]\r\nRECT=1,2,3,4\r\n");
  EXPECT_FALSE(s.present);
  EXPECT_EQ(s.table[1].rows[0].from.hour, 18);
  EXPECT_EQ(written(s), "");
  zeti::TariffSettings none;
  // A missing file is treated like a missing section: the built-in price of 23 stays.
  zeti::tariff_settings_read(none, nullptr);
  EXPECT_EQ(none.table[0].unit_price, 23);
}

TEST(TariffSettings, AnUnusableSectionFallsBackAndIsKeptAsWritten) {
  // Each reason is a part of the expected note. An empty section covers no moment, so the first
  // gap is Monday at 00:00:00. The end of a row is inclusive, hence a holiday row up to 22:00:00
  // leaves its gap at 22:00:01. Times must be complete here, so a lone 8 is refused although
  // parse_time accepts it. The substr calls cut the closing empty line of kFlat so that more keys
  // can follow directly. The split literals keep the b and e of the next word out of the hex
  // escape \xfc.
  const std::pair<std::string, const char*> cases[] = {
      {"[TARIFE]\r\n", "Am Montag gilt um 00:00:00 kein Tarif."},
      {"[TARIFE]\r\nTARIF9=1,1\r\n", "Der Schl\xfcssel TARIF9 ist unbekannt."},
      {"[TARIFE]\r\nTARIF1.XX=1,00:00:00,23:59:59,90,3\r\n", "Der Schl\xfcssel TARIF1.XX"},
      {"[TARIFE]\r\nTARIF1=12\r\n", "Der Wert von TARIF1 ist ung\xfcltig."},
      {"[TARIFE]\r\nTARIF1=12,70000\r\n", "Der Wert von TARIF1 ist ung\xfcltig."},
      {"[TARIFE]\r\nTARIF1.MO=1,24:00:00,23:59:59,90,3\r\n", "Der Wert von TARIF1.MO"},
      {"[TARIFE]\r\nTARIF1.MO=2,00:00:00,23:59:59,90,3\r\n", "Der Wert von TARIF1.MO"},
      {"[TARIFE]\r\nTARIF1.MO=1,8,23:59:59,90,3\r\n", "Der Wert von TARIF1.MO"},
      {kFlat.substr(0, kFlat.size() - 2) + "TARIF2=1,60\r\nTARIF2.SO=1,12:00:00,13:00:00,60,1\r\n",
       "Tarif 1 und Tarif 2 \xfc"
       "berschneiden sich am Sonntag um 12:00:00."},
      {kFlat.substr(0, kFlat.size() - 2) + "TARIF1.FT=1,00:00:00,22:00:00,90,3\r\n",
       "Am Feiertag gilt um 22:00:01 kein Tarif."},
      {"[TARIFE]\r\nTARIF1=0,60\r\nTARIF1.MO=1,00:00:00,23:59:59,0,3\r\n",
       "Tarif 1, Montag: Die Taktdauer darf nicht 0 s sein."},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    const zeti::TariffSettings s = read(text);
    // Refused or not, the section counts as present; otherwise the writer would drop the user's
    // lines.
    EXPECT_TRUE(s.present);
    // rfind with position 0 can match at the very start alone, which makes it a prefix test.
    EXPECT_EQ(s.note.rfind("Tarife in ZETI.INI nicht verwendbar: ", 0), 0u) << s.note;
    EXPECT_NE(s.note.find(reason), std::string::npos) << s.note;
    // The fallback covers the whole table: even where the text holds a valid price of 12, tariff 1
    // is back at 23.
    EXPECT_EQ(s.table[0].unit_price, 23) << "the built-in tariffs";
    EXPECT_EQ(s.table[1].rows[0].from.hour, 18);
    EXPECT_EQ(written(s), text + "\r\n") << "kept as written, to be mended";
  }
}

// Lines the file reader takes as keys after their blanks but that would start a
// remark or a section once written back are remarks: the section reads back the same.
TEST(TariffSettings, IndentedRemarksAndHeadersAreNoKeys) {
  const std::string text = kFlat.substr(0, kFlat.size() - 2) + "\t;NOTE=1\r\n  [X=1\r\n";
  const zeti::TariffSettings s = read(text);
  EXPECT_EQ(s.note, "");
  EXPECT_EQ(written(s), kFlat);
  // The unknown key IE1 makes this section unusable, so it goes down the kept-as-written path.
  // What is compared is the first writing with the second, not with the source text: after one
  // pass the output has to stay stable.
  const zeti::TariffSettings broken = read("[TARIFE]\r\nIE1=\r\n\t;P=\r\n");
  EXPECT_EQ(written(read(written(broken))), written(broken));
}

}  // namespace
