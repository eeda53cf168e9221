// zeti-tool as a user runs it: bounded input, write errors on standard output, usage
// errors, and many files converted in one call.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <regex>
#include <set>
#include <string>

#include "db/dbf_index.h"
#include "display/png_file.h"
#include "platform/file_io.h"
#include "support/download_recording.h"
#include "support/fif_centre.h"
#include "support/lzhuf_encoder.h"
#include "support/md5.h"
#include "support/temp_dir.h"

namespace {

using zeti_test::read_file;
using zeti_test::TempDir;
using zeti_test::write_file;

// The build passes both directories as string literals, which the compiler joins with the rest of
// the path.
const std::string kTool = ZETI_BINARY_DIR "/tools/zeti-tool/zeti-tool";
const std::string kPages = ZETI_SOURCE_DIR "/tests/display/pages/";
const std::string kDbf = ZETI_SOURCE_DIR "/tests/data/dbf/dbfread_people.dbf";

// `code` stays -1 when the shell did not exit normally, so it can't be taken for an exit code of
// the tool.
struct ToolRun {
  int code = -1;
  std::string out, err;
};

// Runs a shell line in which $T is the tool and $D the scratch directory.
ToolRun run(const TempDir& dir, const std::string& line) {
  // The line goes into a script file, so its own quotes, pipes and redirections need no second
  // quoting for std::system. The cases use $T and $D mostly without quotes, so neither path may
  // contain blanks.
  const std::string script = "T='" + kTool + "'; D='" + dir.path() + "'; " + line;
  write_file(dir.file(".script"), script);
  const std::string command =
      "sh '" + dir.file(".script") + "' >'" + dir.file(".out") + "' 2>'" + dir.file(".err") + "'";
  // The shell passes on the status of the last command it ran. In `head ... | $T ...` that is the
  // tool, and in an `&&` chain it is the first command that fails.
  const int status = std::system(command.c_str());
  ToolRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Both files are overwritten by the next run in the same directory, so their contents are copied
  // into the result now. What a line redirects itself, as with >/dev/full, does not turn up in
  // `out`.
  r.out = read_file(dir.file(".out"));
  r.err = read_file(dir.file(".err"));
  return r;
}

// The fixtures every case may use: a page, a recording, a resource file, a font, a
// settings file and the bad inputs.
void make_fixtures(const TempDir& d) {
  write_file(d.file("page.cept"), read_file(kPages + "text.cept"));
  write_file(d.file("ok.ini"), "[WINDOW]\r\nRECT=1,2,3,4\r\n");
  // The explicit length keeps the zero byte, which would otherwise end the string. "[WINDOW]", the
  // line end and "RECT=" take bytes 0 to 14, so the first control character is byte 15, the
  // position the message has to name.
  write_file(d.file("junk.ini"), std::string("[WINDOW]\r\nRECT=\x01\x00\xff\x02", 19));
  write_file(d.file("empty.res"), "");
  write_file(d.file("huge.cept"), "");
  // 64 << 20 is 67108864, so the file is one byte past the limit. Growing it with truncate writes
  // no data. A failed ASSERT in this helper leaves only the helper, not the test that called it.
  ASSERT_EQ(::truncate(d.file("huge.cept").c_str(), (off_t{64} << 20) + 1), 0);
}

// One shell line with the outcome expected of it. As `err` is a regular expression, literal
// parentheses are written \\( and \\), and it may match anywhere in the output unless it is
// anchored.
struct Case {
  std::string line;
  int code;
  const char* err;  // a regular expression the standard error must contain
};

// Runs each line and checks its exit code and standard error.
template <size_t N>
void expect_runs(const TempDir& d, const Case (&cases)[N]) {
  // The checks are EXPECTs, so a failing line does not stop the ones after it. The lines share one
  // scratch directory and run in table order, so files made by one are there for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ToolRun r = run(d, c.line);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << r.err;
  }
}

TEST(ZetiTool, BoundedInputWriteErrorsBadFilesAndUsage) {
  TempDir d;
  make_fixtures(d);
  // These three are products of the build, so they have to exist in the build tree before the test
  // runs.
  const std::string res = ZETI_BINARY_DIR "/ZETI.RES";
  const std::string font = ZETI_BINARY_DIR "/fonts/CPT12X10.FNT";
  const std::string log = ZETI_BINARY_DIR "/demo/ZETI0001.LOG";
  // The limits are tried at the first value beyond them: 67108865 bytes is 64 MiB + 1, field 2 is
  // refused in a table whose two fields count from 0, and 1979 and 2116 lie on either side of 1980
  // to 2115. Writes to /dev/full fail with "no space left", which needs no full disk. A dBASE
  // header is 32 bytes, so the 24 bytes of ok.ini end inside it, and 40 bytes of a real table
  // leave 8 for the field descriptions.
  const Case cases[] = {
      // Input past the documented size, from a pipe and as a file.
      {"head -c 67108865 /dev/zero | $T cept2txt -", 1, "länger als 64 MiB"},
      {"$T cept2json $D/huge.cept", 1, "huge.cept: größer als 64 MiB"},
      {"$T cept2png $D/huge.cept -o $D/huge.png", 1, "größer als 64 MiB"},
      // A full disk behind standard output.
      {"$T cept2txt $D/page.cept >/dev/full", 1, "cept2txt: Schreibfehler auf der Standardausgabe"},
      {"$T cept2json $D/page.cept >/dev/full", 1, "cept2json: Schreibfehler"},
      {"$T play " + log + " >/dev/full", 1, "play: Schreibfehler"},
      {"$T res " + res + " >/dev/full", 1, "res: Schreibfehler"},
      {"$T font " + font + " --glyph 65 >/dev/full", 1, "font: Schreibfehler"},
      {"$T ini $D/ok.ini >/dev/full", 1, "ini: Schreibfehler"},
      {"$T dbf " + kDbf + " >/dev/full", 1, "dbf: Schreibfehler"},
      {"$T dbf $D/huge.cept", 1, "huge.cept: größer als 64 MiB"},
      {"head -c 67108865 /dev/zero | $T dbf -", 1, "länger als 64 MiB"},
      // Files that are not what the command reads.
      {"$T res $D/empty.res", 1, "empty.res: die Datei ist leer"},
      {"$T ini $D/junk.ini", 1, "junk.ini: keine Einstellungsdatei \\(Binärdaten, Byte 15"},
      {"$T cept2txt $D", 1, "ist ein Verzeichnis"},
      {"$T dbf $D/ok.ini", 1, "ok.ini: nur 24 Bytes HDR gelesen"},
      {"$T dbf $D/page.cept", 1, "page.cept: nur 555 Bytes FLD gelesen"},
      {"head -c 40 " + kDbf + " | $T dbf -", 1, "^zeti-tool dbf: -: nur 8 Bytes FLD gelesen"},
      {"head -c 100 /dev/zero | $T dbf -", 1, "^zeti-tool dbf: - ist keine gültige dBASE-Datei"},
      {"$T dbf --index 2 " + kDbf, 1, "ein Feld 2 gibt es nicht \\(2 Felder\\)"},
      {"$T dbf $D/missing.dbf", 1, "missing.dbf ist nicht vorhanden"},
      // Usage errors: exit code 2 everywhere.
      {"$T cept2txt", 2, "keine Eingabedatei"},
      {"$T cept2json", 2, "keine Eingabedatei"},
      {"$T cept2png", 2, "-o BILD.png angeben"},
      {"$T play", 2, "keine Aufzeichnung"},
      {"$T res", 2, "Aufruf: zeti-tool res"},
      {"$T font", 2, "keine Datei"},
      {"$T ini", 2, "genau eine Datei"},
      {"$T cept2txt --bogus $D/page.cept", 2, "unbekannte Option \"--bogus\""},
      {"$T cept2json --bogus $D/page.cept", 2, "unbekannte Option"},
      {"$T cept2png --bogus $D/page.cept -o $D/x.png", 2, "unbekannte Option"},
      {"$T play --bogus x", 2, "unbekannte Option"},
      {"$T font --bogus x", 2, "unbekannte Option"},
      {"$T res a b", 2, "Aufruf"},
      {"$T ini a b", 2, "genau eine Datei"},
      {"$T dbf", 2, "keine Datei angegeben"},
      {"$T dbf a b", 2, "nur eine Datei"},
      {"$T dbf --bogus a", 2, "unbekannte Option"},
      {"$T dbf --index x a", 2, "--index erwartet eine Feldnummer"},
      {"$T dbf --seek a a", 2, "--seek braucht --index N"},
      {"$T dbf --index 0 --seek € a", 2, "außerhalb des PC-Zeichensatzes"},
      {"$T nosuch", 2, "unbekannter Befehl"},
      {"$T holidays", 2, "genau ein Jahr"},
      {"$T holidays 1995 1996", 2, "genau ein Jahr"},
      {"$T holidays 2116", 1, "\"2116\" ist kein Jahr von 1980 bis 2115"},
      {"$T holidays 1979", 1, "kein Jahr"},
      {"$T holidays 19x5", 1, "kein Jahr"},
      {"$T holidays 1995 >/dev/full", 1, "holidays: Schreibfehler"},
      {"$T tariff 16.12.2026 10:00:00", 2, "Datum, Uhrzeit und Dauer erwartet"},
      {"$T tariff 30.02.2026 10:00:00 60", 1, "\"30.02.2026\" ist kein Datum"},
      {"$T tariff 01.01.2116 10:00:00 60", 1, "kein Datum von 01.01.1980 bis 31.12.2115"},
      {"$T tariff 16.12.2026 24:00:00 60", 1, "\"24:00:00\" ist keine Uhrzeit"},
      {"$T tariff 16.12.2026 10:00:00 -5", 1, "keine Dauer"},
      {"$T tariff 16.12.2026 10:00:00 99999999", 1, "keine Dauer"},
      {"$T cept2png --jobs 0 -o $D/o $D/page.cept", 2, "--jobs erwartet eine Zahl von 1 bis 1024"},
      {"$T cept2txt $D/page.cept $D/page.cept", 2, "mehrere Eingaben brauchen -o VERZEICHNIS"},
      {"mkdir -p $D/a $D/b && cp $D/page.cept $D/a/x.cept && cp $D/page.cept $D/b/x.cept && "
       "$T cept2png -o $D/o $D/a/x.cept $D/b/x.cept",
       2, "dieselbe Ausgabe x.png"},
      {"$T cept2txt -o $D/o - $D/page.cept", 2, "Standardeingabe"},
      {"$T cept2json -o $D/ok.ini $D/page.cept $D/page.cept", 2, "ist kein Verzeichnis"},
  };
  expect_runs(d, cases);
}

TEST(ZetiTool, HolidaysAndTariff) {
  TempDir d;
  const ToolRun year = run(d, "$T holidays 2008");
  EXPECT_EQ(year.code, 0) << year.err;
  // The second string spans two lines. Easter 2008 was on 23 March, so Ascension Day, 39 days
  // later, falls on 1 May as well; both entries must appear, in this order.
  for (const char* line : {"01.01.2008  Neujahr                       frei\n",
                           "01.05.2008  Tag der Arbeit (g\u00e4\u00e4\u00e4\u00e4hn)      frei\n"
                           "01.05.2008  Christi Himmelfahrt           frei\n",
                           "31.10.2008  Halloween / Reformationsfest\n",
                           "19.11.2008  Bu\u00df- und Bettag               frei\n"})
    EXPECT_NE(year.out.find(line), std::string::npos) << line << year.out;
  // Silvester is 31 December, so a first full moon after it shows that the moons are not sorted in
  // among the dates.
  EXPECT_LT(year.out.find("Silvester"), year.out.find("Vollmond")) << "the moons come last";
  // 600 seconds from 17:55:00 end at 18:05:00, so the call starts in one tariff and ends in
  // another and both must be named.
  const ToolRun call = run(d, "$T tariff 16.12.2026 17:55:00 600");
  EXPECT_EQ(call.code, 0) << call.err;
  // The whole output is compared. The parts 0,46 and 0,42 add up to 0.88; the parts are printed
  // with a comma, the total with a point.
  EXPECT_EQ(call.out,
            "Beginn:  16.12.2026 17:55:00, Tarif 1 (Mittwoch)\n"
            "Ende:    16.12.2026 18:05:00, Tarif 2 (Mittwoch)\n"
            "Telefon: 2 Einheiten, 0,46 DM\n"
            "Dienst:  11 Einheiten, 0,42 DM\n"
            "Kosten:  0.88 DM\n");
}

// Every page of the test set, plus one input that cannot be read in the middle.
std::string inputs() {
  // Seven paths with the missing one third, so pages before and after it have to be converted all
  // the same. The counts "1 von 7" and "7 von 7" in the tests depend on this list. $D is left in
  // the text for the shell that run() starts.
  return kPages + "attributes.cept " + kPages + "columns80.cept $D/missing.cept " + kPages +
         "drcs.cept " + kPages + "mosaics.cept " + kPages + "rows20.cept " + kPages + "text.cept";
}

TEST(ZetiTool, ManyFilesInOneCallGiveWhatSingleCallsGiveAndReportTheFailure) {
  TempDir d;
  // The pages of inputs() without the missing one; a page added there belongs here too.
  const char* names[] = {"attributes", "columns80", "drcs", "mosaics", "rows20", "text"};
  for (const char* ext : {"png", "txt", "json"}) {
    SCOPED_TRACE(ext);
    const std::string command = std::string("cept2") + ext;
    const std::string dir = std::string("$D/") + ext;
    // The output directory is not made beforehand, so the tool has to create it. With three jobs
    // the files may finish in any order, which is why each one is compared by its name.
    const ToolRun batch = run(d, "$T " + command + " --jobs 3 -o " + dir + " " + inputs());
    // One unreadable input makes the whole call fail, although the other six are converted.
    EXPECT_EQ(batch.code, 1);
    EXPECT_TRUE(std::regex_search(batch.err, std::regex("missing.cept: Datei nicht lesbar")))
        << batch.err;
    // The `$` requires the summary to be the end of the standard error, behind the message printed
    // for the file itself.
    EXPECT_TRUE(std::regex_search(
        batch.err, std::regex("1 von 7 Dateien nicht umgewandelt:\n  \\S*missing.cept\n$")))
        << batch.err;
    for (const char* name : names) {
      SCOPED_TRACE(name);
      const std::string page = kPages + name + ".cept";
      const std::string single = d.file(std::string("single.") + ext);
      // cept2png wants an output file, while the other two print to standard output and the shell
      // redirects them. Wrapping "png" in std::string compares the text, where two plain pointers
      // would compare addresses.
      const ToolRun one = ext == std::string("png")
                              ? run(d, "$T cept2png " + page + " -o " + single)
                              : run(d, "$T " + command + " " + page + " >" + single);
      ASSERT_EQ(one.code, 0) << one.err;
      const std::string out = read_file(d.file(std::string(ext) + "/" + name + "." + ext));
      // Two empty strings would also be equal, so the output must have content before the
      // comparison means anything.
      EXPECT_FALSE(out.empty());
      EXPECT_EQ(out, read_file(single));
    }
  }
}

TEST(ZetiTool, ProgressLineOnlyOnATerminal) {
  TempDir d;
  // The outer shell already replaces $T and $D when the line stands inside double quotes below.
  // That is needed because they are not exported to the shell which script(1) starts.
  const std::string line = "$T cept2txt -o $D/o " + inputs();
  // script(1) gives the tool a terminal; its output is what the terminal showed.
  const ToolRun tty = run(d, "script -qec \"" + line + "\" /dev/null");
  // The -e option makes script(1) return the exit code of its command; without it the tool's
  // failure would not be seen here.
  EXPECT_EQ(tty.code, 1);
  // Each line overwrites the one before; the last stands after the failure's message
  // when the failing file is the last one done.
  EXPECT_NE(tty.out.find("\r\033[K"), std::string::npos) << tty.out;
  // The failed file counts as done, so the line reaches 7 of 7.
  EXPECT_NE(tty.out.find("7 von 7 Dateien, 1 fehlgeschlagen"), std::string::npos) << tty.out;
  // The same command with its standard error in a file. There a carriage return would only clutter
  // the text, so none may appear.
  const ToolRun pipe = run(d, line);
  EXPECT_EQ(pipe.code, 1);
  EXPECT_EQ(pipe.err.find('\r'), std::string::npos) << pipe.err;
}

TEST(ZetiTool, JsonGivesEachRowsTextInUnicodeBesideTheCells) {
  TempDir d;
  const ToolRun r = run(d, "$T cept2json " + kPages + "text.cept");
  ASSERT_EQ(r.code, 0) << r.err;
  // The search text includes the line break and the opening quote, so it also requires at least
  // one string in the array.
  const size_t text = r.out.find("\"row_text\": [\n    \"");
  // The quotation marks keep this search from stopping at "row_text".
  const size_t rows = r.out.find("\"rows\": [");
  ASSERT_NE(text, std::string::npos);
  ASSERT_NE(rows, std::string::npos);
  EXPECT_LT(text, rows);
  // Cut down to the one array, so that the searches and the count below cannot hit anything in the
  // cells.
  const std::string row_text = r.out.substr(text, rows - text);
  EXPECT_NE(row_text.find("Zeichensätze und Farben"), std::string::npos) << row_text;
  EXPECT_NE(row_text.find("¼½"), std::string::npos) << row_text;
  // One string per row of the format, as cept2txt prints them.
  const ToolRun txt = run(d, "$T cept2txt " + kPages + "text.cept");
  size_t lines = 0;
  for (char c : txt.out) lines += c == '\n';
  size_t strings = 0;
  // Each string stands on its own line behind four blanks. `++at` steps past the line break just
  // found, or the same place would be found again without end.
  for (size_t at = 0; (at = row_text.find("\n    \"", at)) != std::string::npos; ++at) ++strings;
  EXPECT_EQ(strings, lines);
  EXPECT_NE(r.out.find("{\"code\":"), std::string::npos);  // the cells are still there
}

// The decompressors and checksums on files: the test archives and a stream of the test
// encoder that rebuilds the tree decoded as Debian's lhasa decodes them, and the
// refusals of what is not a -lh1- member or does not match its CRC.
const std::string kLzh = ZETI_SOURCE_DIR "/tests/data/lzh/";

// `command -v` succeeds only when the shell finds the program; its output is thrown away so that
// it does not show up in the test log.
bool have_lhasa() {
  return std::system("command -v lhasa >/dev/null 2>&1") == 0;
}

TEST(ZetiTool, LzhDecodeMatchesLhasaOnTheTestArchives) {
  if (!have_lhasa()) GTEST_SKIP() << "lhasa is not installed (scripts/setup installs it)";
  TempDir d;
  // The seed is fixed and std::mt19937 is defined exactly by the standard, so each run packs the
  // same bytes.
  std::mt19937 random(9);
  std::vector<uint8_t> data(60000);  // 40000 literals rebuild the tree once
  // The last 20000 bytes are drawn from only five characters, so short strings recur there, which
  // they hardly do in the random part.
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = i < 40000 ? static_cast<uint8_t>(random()) : "abc \n"[random() % 5];
  write_file(d.file("made.lzh"),
             zeti_test::lzh_archive("made.bin", data, zeti_test::lzhuf_encode(data)));
  // An empty member leaves out --member and takes the archive as it is. jlha_lh1_l0.lzh holds
  // several files, so its rows name the one to unpack. made.lzh has to stay last, because the
  // check after the loop reads what its row leaves behind.
  const struct {
    std::string archive, member;
  } kMembers[] = {
      {kLzh + "lharc113c_lh1.lzh", ""},        {kLzh + "lha_amiga122_lh1.lzh", ""},
      {kLzh + "lhmelt_h1_lh1.lzh", ""},        {kLzh + "lh1-64k.lzh", ""},
      {kLzh + "jlha_lh1_l0.lzh", "gpl-2.txt"}, {kLzh + "jlha_lh1_l0.lzh", "test_data.ref"},
      {kLzh + "jlha_lh1_l0.lzh", "true.bin"},  {d.file("made.lzh"), ""}};
  for (const auto& m : kMembers) {
    SCOPED_TRACE(m.archive + " " + m.member);
    const std::string choose = m.member.empty() ? "" : " --member " + m.member;
    const ToolRun ours = run(d, "$T lzh-decode --lzh" + choose + " '" + m.archive + "' $D/ours");
    ASSERT_EQ(ours.code, 0) << ours.err;
    // `p` prints the member to standard output and `q` silences lhasa's own messages, which would
    // otherwise be mixed with the bytes to compare.
    const ToolRun theirs = run(d, "lhasa pq '" + m.archive + "' " + m.member + " >$D/theirs");
    ASSERT_EQ(theirs.code, 0) << theirs.err;
    EXPECT_FALSE(read_file(d.file("ours")).empty());
    EXPECT_EQ(read_file(d.file("ours")), read_file(d.file("theirs")));
  }
  // $D/ours now holds the result of the last row, made.lzh. Here it is compared with the data that
  // was packed, so an error shared by both decoders would show as well.
  EXPECT_EQ(read_file(d.file("ours")), std::string(data.begin(), data.end()));
}

TEST(ZetiTool, DecompressorsAndChecksumsOnFiles) {
  TempDir d;
  // An archive whose method byte says -lh5-, one whose CRC is wrong (the header sum
  // mended both times), and a plain stream cut short.
  std::string archive = read_file(kLzh + "lharc113c_lh1.lzh");
  std::string lh5 = archive, bad_crc = archive;
  // The method "-lh1-" starts at byte 2, so its digit is byte 5. Turning '1' into '5' adds 4 to
  // the header, and byte 1, the sum of the header bytes modulo 256, has to grow by the same 4.
  // Otherwise the header itself would be refused before the method is looked at.
  lh5[5] = '5';
  lh5[1] = static_cast<char>(lh5[1] + 4);
  // In this header byte 21 is the length of the name and the name starts at 22, so the CRC comes
  // right behind it, low byte first. Adding 1 to the low byte turns a33a into a33b, the two values
  // the message has to show. The header sum grows by 1 to match.
  const size_t crc_at = 22 + static_cast<uint8_t>(archive[21]);
  bad_crc[crc_at] = static_cast<char>(bad_crc[crc_at] + 1);
  bad_crc[1] = static_cast<char>(bad_crc[1] + 1);
  write_file(d.file("lh5.lzh"), lh5);
  write_file(d.file("crc.lzh"), bad_crc);
  write_file(d.file("short.lzhuf"),
             read_file(kLzh + "raw/lharc113c_gpl2_stream.lzhuf").substr(0, 3000));
  // The length at the start of the stream claims 4294967295 bytes. The refusal has to come from
  // this number, as hardly any data follows.
  write_file(d.file("huge.lzhuf"), std::string("\xff\xff\xff\xff\x00", 5));
  write_file(d.file("rpt.bin"), std::string("A\x12\x23\x12\x12\x12\x05", 7));
  // "123456789" is the customary check input for CRCs; its published results are bb3d for this
  // CRC-16 and cbf43926 for CRC-32.
  write_file(d.file("check.txt"), "123456789");
  // Given as the output file to decodes that must fail, so that its old content shows whether one
  // of them wrote to it.
  write_file(d.file("old"), "old");
  // How many bytes come out of the shortened stream is left open with \\d+, while the 18092 is the
  // length the stream announces and must be exact.
  const Case cases[] = {
      {"$T lzh-decode --lzh $D/lh5.lzh $D/old", 1,
       "mit \"-lh5-\" gepackt; entpackt wird nur \"-lh1-\""},
      {"$T lzh-decode --lzh $D/crc.lzh $D/old", 1,
       "Prüfsumme falsch \\(CRC-16 a33a, im Kopf a33b\\)"},
      {"$T lzh-decode $D/short.lzhuf $D/old", 1, "Daten enden nach \\d+ von 18092 Bytes"},
      {"$T lzh-decode $D/huge.lzhuf $D/old", 1, "größer als 256 MiB"},
      {"$T lzh-decode --lzh --member nope " + kLzh + "jlha_lh1_l0.lzh $D/old", 1,
       "keine Datei \"nope\""},
      {"$T lzh-decode $D/check.txt", 2, "Aufruf: zeti-tool lzh-decode"},
      {"$T lzh-decode --member x $D/check.txt $D/old", 2, "Aufruf"},
      {"$T lzh-decode --fast $D/check.txt $D/old", 2, "unbekannte Option \"--fast\""},
      {"$T rpt-decode $D/rpt.bin", 2, "Aufruf: zeti-tool rpt-decode"},
      {"$T crc32", 2, "Aufruf: zeti-tool crc32"},
      {"$T crc16 --fif $D/check.txt", 2, "unbekannte Option"},
      {"head -c 67108865 /dev/zero | $T crc32 -", 1, "länger als 64 MiB"},
      {"$T rpt-decode $D/rpt.bin /dev/full", 1, "Datei nicht geschrieben: /dev/full"},
  };
  expect_runs(d, cases);
  EXPECT_EQ(read_file(d.file("old")), "old");  // no refused decode touched the output

  // Comes after the check above because it replaces the content of `old`.
  const ToolRun rpt = run(d, "$T rpt-decode $D/rpt.bin $D/old");
  EXPECT_EQ(rpt.code, 0) << rpt.err;
  // Seven bytes become five: 'A' with 12 23 gives four As, and the remaining 12 12 12 05 leave a
  // single 0x12.
  EXPECT_EQ(read_file(d.file("old")), "AAAA\x12");
  // With "-" as output the data goes to standard output, so the tool may print nothing else there.
  const ToolRun plain = run(d, "$T lzh-decode " + kLzh + "raw/hamradio_test_data.lzh_ref -");
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(plain.out, read_file(kLzh + "raw/hamradio_test_data.ref"));
  // Chained with &&, so code 0 means that all three calls succeeded. The second one reads a file
  // and then "-", its redirected standard input, and lists both. With --fif the same bytes give a
  // different sum.
  const ToolRun sums = run(d,
                           "$T crc16 $D/check.txt && $T crc32 $D/check.txt - <$D/check.txt "
                           "&& $T crc32 --fif $D/check.txt");
  EXPECT_EQ(sums.code, 0) << sums.err;
  EXPECT_EQ(sums.out, "bb3d  " + d.file("check.txt") + "\ncbf43926  " + d.file("check.txt") +
                          "\ncbf43926  -\n340bc6d9  " + d.file("check.txt") + "\n");
}

// gif2png and jpeg2png: the pixels of the reference decoders, transparency as alpha,
// the palette options, and files that are cut short or of another format.
TEST(ZetiTool, PicturesAsPng) {
  TempDir d;
  const std::string data = ZETI_SOURCE_DIR "/tests/data/";
  const std::string jpeg = data + "jpeg/ljt_testorig.jpg";
  const std::string gif = data + "gif/pygif_transparent.gif";
  // Both files stop inside their headers. "BM" and 0x0a, the first bytes of a BMP and a PCX file,
  // have to be enough to report an unsupported format instead of a damaged picture.
  write_file(d.file("x.bmp"), std::string("BM\x36\0\0\0", 6));
  write_file(d.file("x.pcx"), std::string("\x0a\x05\x01\x08", 4));
  write_file(d.file("cut.jpg"), read_file(jpeg).substr(0, 3000));
  write_file(d.file("cut.gif"), read_file(data + "gif/pygif_interlace.gif").substr(0, 900));
  // 4 colours and 2 passes are each allowed alone, but two passes need at least 8 colours, so the
  // pair is refused as a usage error. The shortened pictures fail with code 1 and yet leave a PNG
  // file, which is read further down.
  const Case cases[] = {
      {"$T gif2png", 2, "Eingabe- und Ausgabedatei angeben"},
      {"$T jpeg2png " + jpeg, 2, "Eingabe- und Ausgabedatei angeben"},
      {"$T jpeg2png " + jpeg + " $D/o.png --quantize 1", 2, "--quantize erwartet 2 bis 256"},
      {"$T jpeg2png " + jpeg + " $D/o.png --passes 3", 2, "--passes erwartet 1 oder 2"},
      {"$T jpeg2png " + jpeg + " $D/o.png --dither ja", 2, "--dither erwartet on oder off"},
      {"$T jpeg2png " + jpeg + " $D/o.png --quantize 4 --passes 2", 2, "--quantize 8 bis 256"},
      {"$T gif2png " + gif + " $D/o.png --bogus", 2, "unerwartetes Argument \"--bogus\""},
      {"$T gif2png $D/x.bmp $D/o.png", 1, "x.bmp: Bildformat ist noch nicht unterstützt!"},
      {"$T jpeg2png $D/x.pcx $D/o.png", 1, "x.pcx: Bildformat ist noch nicht unterstützt!"},
      {"$T gif2png " + jpeg + " $D/o.png", 1, "keine GIF-Datei"},
      {"$T jpeg2png " + gif + " $D/o.png", 1, "keine JPEG-Datei"},
      {"$T jpeg2png $D/huge.cept $D/o.png", 1, "größer als 64 MiB"},
      {"$T jpeg2png $D/cut.jpg $D/cut-jpg.png", 1, "cut.jpg: JPEG-Datei unvollständig"},
      {"$T gif2png $D/cut.gif $D/cut-gif.png", 1, "cut.gif: GIF-Bilddaten unvollständig"},
  };
  // The table above holds only text, so it is enough that this file exists before the loop runs.
  write_file(d.file("huge.cept"), "");
  ASSERT_EQ(::truncate(d.file("huge.cept").c_str(), (off_t{64} << 20) + 1), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ToolRun r = run(d, c.line);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << r.err;
  }
  // What was decoded of a cut file is written.
  zeti::RgbImage image;
  // Reads the results of the last two cases, so these lines must follow the loop.
  EXPECT_TRUE(zeti::png_read(d.file("cut-jpg.png"), image, nullptr));
  EXPECT_TRUE(zeti::png_read(d.file("cut-gif.png"), image, nullptr));

  ASSERT_EQ(run(d, "$T jpeg2png " + jpeg + " $D/full.png").code, 0);
  ASSERT_TRUE(zeti::png_read(d.file("full.png"), image, nullptr));
  // The sum covers the decoded pixels and not the PNG file, so a different compression of the same
  // picture does not change it.
  EXPECT_EQ(zeti_test::md5_hex(image.rgb.data(), image.rgb.size()),
            "058c077208b6d9e0a8fb0a5565241c7f");
  ASSERT_EQ(run(d, "$T jpeg2png " + jpeg + " $D/q.png --quantize 16 --passes 2 --grey").code, 0);
  ASSERT_TRUE(zeti::png_read(d.file("q.png"), image, nullptr));
  std::set<std::vector<uint8_t>> colours;
  // Three bytes make a pixel. Equal red, green and blue show that --grey took effect, and the set
  // keeps each colour once, so its size is the number of colours used.
  for (size_t i = 0; i < image.rgb.size(); i += 3) {
    EXPECT_TRUE(image.rgb[i] == image.rgb[i + 1] && image.rgb[i] == image.rgb[i + 2]);
    colours.insert({image.rgb.begin() + i, image.rgb.begin() + i + 3});
  }
  EXPECT_LE(colours.size(), 16u);

  ASSERT_EQ(run(d, "$T gif2png " + gif + " $D/t.png").code, 0);
  zeti::RgbaImage rgba;
  ASSERT_TRUE(zeti::png_read_rgba(d.file("t.png"), rgba, nullptr));
  // Four pixels of four bytes each: one fully transparent, then green, blue and white with full
  // alpha.
  EXPECT_EQ(rgba.rgba,
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
}

// play --downloads: every file a recording transfers, by Telesoftware and by FIF,
// lands whole in the directory; one the recording breaks off stays ".part", and a name
// from the line keeps only its last component.
TEST(ZetiTool, PlayWritesTheFilesARecordingTransfers) {
  TempDir d;
  const zeti_test::DownloadRecording rec = zeti_test::download_recording();
  write_file(d.file("dl.log"), rec.bytes);
  ToolRun r = run(d, "$T play $D/dl.log --downloads $D/files");
  EXPECT_EQ(r.code, 0) << r.err;
  // The directory $D/files did not exist before, so these reads also show that the tool made it.
  EXPECT_EQ(read_file(d.file("files/" + rec.tsw_name)), rec.tsw_file);
  EXPECT_EQ(read_file(d.file("files/" + rec.fif_name)), rec.fif_file);
  EXPECT_NE(r.err.find("Telesoftware: + " + rec.tsw_name + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("FIF: + " + rec.fif_name + "\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Alle Dateien sind angekommen."), std::string::npos) << r.out;

  // Broken off before the last FIF block.
  write_file(d.file("cut.log"), rec.bytes.substr(0, rec.bytes.rfind("\x1f\x29Q")));
  r = run(d, "$T play $D/cut.log --downloads $D/cut");
  // A transfer that was broken off makes the call fail, but the file that arrived before it is
  // kept whole.
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(read_file(d.file("cut/" + rec.tsw_name)), rec.tsw_file);
  EXPECT_FALSE(zeti::file_exists(d.file("cut/" + rec.fif_name)));
  EXPECT_TRUE(zeti::file_exists(d.file("cut/" + rec.fif_name + ".part")));
  EXPECT_NE(r.err.find("FIF: - " + rec.fif_name + "\n"), std::string::npos) << r.err;

  zeti_test::FifFile evil;
  evil.name = "../../boese.txt";
  // The literal is split because the "e" of "erhalb" is a hexadecimal digit and would be taken
  // into the \xdf escape.
  evil.original = evil.payload =
      "nicht au\xdf"
      "erhalb";
  zeti_test::FifCentre centre(evil);
  zeti_test::TestLine line;
  centre.send(line, 1);
  // The length 4 takes in the zero byte that ends the literal, so the recording begins with "LY2"
  // and a zero.
  write_file(d.file("evil.log"), std::string("LY2", 4) + line.to_read);
  r = run(d, "$T play $D/evil.log --downloads $D/deep/er");
  EXPECT_EQ(r.code, 0) << r.err;
  // The file name arrives in capitals. Neither deep nor er existed before, so the tool has to make
  // both levels.
  EXPECT_EQ(read_file(d.file("deep/er/BOESE.TXT")), evil.original);
  // Seen from $D/deep/er, "../../" leads to $D, which is where the file would land if the path in
  // its name were followed.
  EXPECT_FALSE(zeti::file_exists(d.file("BOESE.TXT")));

  // /dev/null is not a directory, so nothing can be created below it, whatever rights the user
  // has.
  r = run(d, "$T play $D/dl.log --downloads /dev/null/x");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("/dev/null/x\" kann nicht angelegt werden"), std::string::npos) << r.err;
}

TEST(ZetiTool, DbfListsRecordsInFileAndIndexOrderAndSeeksWithoutWriting) {
  TempDir d;
  // Works on a copy, because an index file is saved beside the table further down.
  write_file(d.file("people.dbf"), read_file(kDbf));
  ToolRun r = run(d, "$T dbf $D/people.dbf");
  ASSERT_EQ(r.code, 0) << r.err;
  // The header is 32 bytes, 32 for each of the two fields and 1 end mark, which makes 97. A record
  // is 1 byte for the deletion mark, 16 for the name and 8 for the date, which makes 25.
  EXPECT_NE(r.out.find("Sätze:      3\nKopflänge:  97\nSatzlänge:  25\n"), std::string::npos);
  EXPECT_NE(r.out.find("   1  BIRTHDATE   D       8     0\n"), std::string::npos) << r.out;
  // The star marks a deleted record, which the listing in file order still shows.
  EXPECT_NE(r.out.find("       0  Alice | 19870301\n       1  Bob | 19801112\n"
                       "       2* Deleted Guy | 19791222\n"),
            std::string::npos)
      << r.out;
  // Sorted by the date, as the program's lists show it: the deleted record left out.
  // No index file beside: built in memory, nothing written.
  r = run(d, "$T dbf --index 1 - < $D/people.dbf && ls $D");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("im Speicher gebildet (keine Indexdatei)"), std::string::npos) << r.out;
  // Position counts within the index and Satz within the file, both from 0. 19801112 sorts before
  // 19870301, so record 1 comes first.
  EXPECT_NE(r.out.find("Position     Satz\n"
                       "       0        1  Bob | 19801112\n"
                       "       1        0  Alice | 19870301\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("Deleted Guy"), std::string::npos) << r.out;
  // The output ends with the listing by ls, so an index file saved for field 1 would be named
  // there.
  EXPECT_EQ(r.out.find("people.X01"), std::string::npos);
  // The search takes the first entry that is not smaller than the key, regardless of case: "Alice"
  // is smaller than "bo", "Bob" is not. The listing starts at the position found.
  r = run(d, "$T dbf --index 0 --seek bo $D/people.dbf");
  EXPECT_NE(r.out.find("Suche:      \"bo\": Position 1\n\nPosition     Satz\n"
                       "       1        1  Bob | 19801112\n"),
            std::string::npos)
      << r.out;
  // "zz" is greater than both names, so no entry qualifies and the listing starts again at
  // position 0.
  r = run(d, "$T dbf --index 0 --seek zz $D/people.dbf");
  EXPECT_NE(r.out.find("kein Eintrag ist nicht kleiner, wie im Programm Position 0\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("       0        0  Alice"), std::string::npos) << r.out;

  // An index file the program saved is read; one that does not match is named and
  // left alone.
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_open(errors, d.file("people.dbf"), 1);
  // Closing has to come before the next run, since the tool is a process of its own and sees only
  // what has reached the file.
  ASSERT_TRUE(zeti::dbf_use_index(db, 0, false) && zeti::dbf_close(db));
  r = run(d, "$T dbf --index 0 $D/people.dbf");
  EXPECT_NE(r.out.find("Feld 0 (NAME), aus " + d.file("people.X00") + "\n"), std::string::npos)
      << r.out;
  std::string index = read_file(d.file("people.X00"));
  // The file begins with the number of entries, so only the count is changed and the entries stay
  // as they are.
  index[0] = 3;  // three entries for two active records
  write_file(d.file("people.X00"), index);
  r = run(d, "$T dbf --index 0 $D/people.dbf");
  EXPECT_NE(r.out.find("im Speicher gebildet: " + d.file("people.X00") +
                       ": 3 Einträge für 2 Sätze, 1 gelöscht\n"),
            std::string::npos)
      << r.out;
  // The tool builds its own index in memory, and the file that did not match must still hold the
  // same bytes afterwards.
  EXPECT_EQ(read_file(d.file("people.X00")), index);
}

}  // namespace

// A provider's resource set: what each control does, beside the plain listing.
TEST(ZetiTool, ResWithZripShowsWhatAProvidersControlsDo) {
  TempDir d;
  // ZETI_ZRIP_FIXTURE has to be defined as a string literal, since it is joined to the command at
  // compile time.
  const ToolRun r = run(d, "$T res --zrip " ZETI_ZRIP_FIXTURE);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("DIALOG caption='ACME Bestellung'"), std::string::npos) << r.out;
  // The blanks in front keep "1 Taste" from matching inside a longer number, and the line break
  // shows that nothing follows, as with "12 Liste". The order of the lines is not checked.
  for (const char* line :
       {"  Dialog 3 'ACME Bestellung'\n", "    10 Eingabefeld: 1 Zeile(n) zu 8 Zeichen\n",
        "    11 Eingabefeld: 2 Zeile(n) zu 4 Zeichen\n", "    12 Liste\n",
        "    13 Kombinationsfeld: 3 Zeile(n) zu 4 Zeichen\n", "    14 Auswahlfeld\n",
        "    17 Taste: Programm 'KATALOG.EXE /k'\n", "    18 Taste: Antwort '*9#'\n",
        "    19 ohne Wirkung\n", "    1 Taste: Antwort '*1234#' (OK)\n",
        "    2 Taste: Antwort '*0#' (Abbruch)\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
}
