// gif2png and jpeg2png: a picture file through the viewer's readers, written as the
// PNG of what the viewer shows at 100 %.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "display/font_list.h"
#include "display/png_file.h"
#include "picture/gif_decoder.h"
#include "picture/jpeg_reader.h"
#include "picture/picture_format.h"
#include "picture/picture_view.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

constexpr char kGifUsage[] =
    "Aufruf: zeti-tool gif2png BILD.GIF BILD.png [--fonts VERZEICHNIS]\n"
    "Dekodiert das erste Bild einer GIF-Datei (BILD.GIF oder - für die Standardeingabe)\n"
    "mit den Farben seiner Palette und schreibt es als PNG; transparente Bildpunkte\n"
    "werden durchsichtig. Text-Erweiterungen werden mit der Schrift ASC08X08.FNT\n"
    "gezeichnet (Vorgabe: die installierte, sonst die des Builds).\n";

constexpr char kJpegUsage[] =
    "Aufruf: zeti-tool jpeg2png BILD.JPG BILD.png [--quantize N] [--passes 1|2]\n"
    "                          [--dither on|off] [--grey]\n"
    "Dekodiert eine JPEG-Datei (BILD.JPG oder - für die Standardeingabe) mit\n"
    "libjpeg-turbo und schreibt das Bild als PNG, so wie der Viewer es zeigt.\n"
    "Ohne Optionen in vollen Farben, wie die Bibliothek dekodiert.\n"
    "  --quantize N     Farbpalette mit höchstens N Farben (2 bis 256)\n"
    "  --passes 1|2     Palette in einem Durchgang oder aus dem ganzen Bild (N ab 8)\n"
    "  --dither on|off  Rasterfarben (Vorgabe on)\n"
    "  --grey           in Graustufen zeigen\n";

// Returns the exit code for wrong usage, so a caller can report and leave in one statement.
int usage_error(const char* command, const std::string& text, const char* usage) {
  std::fprintf(stderr, "zeti-tool %s: %s\n\n%s", command, text.c_str(), usage);
  return 2;
}

// A file the viewer offers but does not read, or one of another format.
int wrong_format(const char* command, const std::string& name, const std::vector<uint8_t>& b,
                 const char* expected) {
  if (zeti::picture_is_bmp_or_pcx(b.data(), b.size())) {
    std::fprintf(stderr, "zeti-tool %s: %s: %s\n", command, name.c_str(),
                 zeti::kUnsupportedFormatText);
  } else {
    std::fprintf(stderr, "zeti-tool %s: %s: keine %s-Datei\n", command, name.c_str(), expected);
  }
  return 1;
}

// The picture at 100 % as a PNG; a fault of the file is reported after the part that
// was decoded has been written.
int write_picture(const char* command, const std::string& input, const std::string& output,
                  const zeti::Picture& picture, const std::string& fault, bool grey) {
  // Clipping is only a notice: the part that fits is still written and the exit code does not
  // change.
  if (picture.clipped)
    std::fprintf(stderr, "zeti-tool %s: %s: Bild größer als %d x %d, nur %d x %d gezeigt\n",
                 command, input.c_str(), picture.max_side, picture.max_side, picture.width,
                 picture.height);
  zeti::PictureView view;
  view.grey = grey;
  // The view gets the picture's own width and height, which is what makes the output 100 %.
  view_resize(view, picture, picture.width, picture.height);
  std::string error;
  bool written;
  // An indexed PNG is written here without any transparency, so a picture with gaps takes the RGBA
  // way even if it has a palette. True colour pictures go there too, having no slots to copy.
  if (!picture.true_colour && !zeti::picture_has_gaps(picture)) {
    // Its own palette: the slots are written as they are.
    const std::array<uint8_t, 768> palette = zeti::view_palette(picture, view);
    written = zeti::png_write_indexed(output, picture.width, picture.height, palette.data(), 256,
                                      zeti::picture_pixels(picture), &error);
  } else {
    zeti::RgbaImage image;
    view_compose(picture, view, image);
    written = zeti::png_write_rgba(output, image, &error);
  }
  if (!written) {
    std::fprintf(stderr, "zeti-tool %s: %s\n", command, error.c_str());
    return 1;
  }
  // Tested only after the PNG has been written, so exit code 1 can come with a usable output file
  // that holds the decoded part.
  if (!fault.empty()) {
    std::fprintf(stderr, "zeti-tool %s: %s: %s\n", command, input.c_str(), fault.c_str());
    return 1;
  }
  return 0;
}

// Input and output file names and the options each command reads itself.
bool take_files(int argc, char** argv, int i, std::string& input, std::string& output) {
  // The first plain argument becomes the input, the second the output, and a third is refused. A
  // lone "-" counts as a name, anything longer that starts with '-' does not. As input is filled
  // first, callers need to test only output for emptiness.
  const std::string a = argv[i];
  if (a.size() > 1 && a[0] == '-') return false;
  if (input.empty()) {
    input = a;
  } else if (output.empty()) {
    output = a;
  } else {
    return false;
  }
  (void)argc;
  return true;
}

}  // namespace

int run_gif2png(int argc, char** argv) {
  if (wants_help(argc, argv, kGifUsage)) return 0;
  std::string input, output, font_dir;
  for (int i = 1; i < argc; ++i) {
    // A trailing --fonts without a directory falls through to take_files, which refuses it because
    // of its leading dash.
    if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc) {
      font_dir = argv[++i];
    } else if (!take_files(argc, argv, i, input, output)) {
      return usage_error("gif2png", std::string("unerwartetes Argument \"") + argv[i] + "\"",
                         kGifUsage);
    }
  }
  if (output.empty()) return usage_error("gif2png", "Eingabe- und Ausgabedatei angeben", kGifUsage);
  const auto bytes = read_input(input);
  if (!bytes) return 1;
  // The format is judged by the content, not by the file name, and before the decoder sees a byte.
  if (zeti::picture_format_of_bytes(bytes->data(), bytes->size()) != zeti::PictureFormat::kGif)
    return wrong_format("gif2png", input, *bytes, "GIF");
  if (font_dir.empty()) font_dir = default_font_dir();
  std::string error;
  // A missing font does not end the command: error only receives the reason here and is not
  // printed, and the decoder then runs without a font being set.
  const auto font = read_input(font_dir + "/" + zeti::kTextFontFile, &error);
  zeti::Picture picture;
  picture.track_coverage = true;
  zeti::GifDecoder decoder;
  // 2048 bytes are 256 glyphs of 8 bytes each, the size of an 8x8 cell; a shorter file is passed
  // over. The decoder gets a bare pointer into font, so font has to outlive the decoding.
  if (font && font->size() >= 2048) decoder.font = font->data();
  decoder.first_image_only = true;
  // The order is start, feed, finish, with the whole file in one feed. The font and the
  // first-image switch are set before, so they hold from the first byte.
  gif_start(decoder, picture);
  gif_feed(decoder, bytes->data(), bytes->size());
  // False means there is no picture to write. After a success the message can still hold a fault,
  // which write_picture reports once the PNG is out.
  if (!gif_finish(decoder)) {
    std::fprintf(stderr, "zeti-tool gif2png: %s: %s\n", input.c_str(), decoder.message.c_str());
    return 1;
  }
  return write_picture("gif2png", input, output, picture, decoder.message, false);
}

int run_jpeg2png(int argc, char** argv) {
  if (wants_help(argc, argv, kJpegUsage)) return 0;
  std::string input, output;
  zeti::JpegOptions options;
  // Full colour is the starting point and only --quantize switches the palette on. --passes and
  // --dither merely store their values, so without --quantize the picture stays unquantized.
  options.quantize = false;
  options.pixel_smoothing = true;  // the library's defaults
  bool grey = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Null for the last argument, so an option that lacks its value matches none of the value
    // branches and is refused by take_files.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--quantize" && value) {
      char* end = nullptr;
      const long n = std::strtol(value, &end, 10);
      // Three refusals in one: no digits at all, something after the number as in "16x", and a
      // number outside 2 to 256. The test is made on the long, before the cast to int.
      if (end == value || *end || n < 2 || n > 256)
        return usage_error("jpeg2png", std::string("--quantize erwartet 2 bis 256, nicht ") + value,
                           kJpegUsage);
      options.quantize = true;
      options.colours = static_cast<int>(n);
      ++i;
    } else if (a == "--passes" && value) {
      // strcmp returns 0 for equal texts, so both calls being nonzero means the value is neither
      // "1" nor "2".
      if (std::strcmp(value, "1") && std::strcmp(value, "2"))
        return usage_error("jpeg2png", std::string("--passes erwartet 1 oder 2, nicht ") + value,
                           kJpegUsage);
      // The check above leaves one digit, so '2' - '0' gives 2.
      options.passes = value[0] - '0';
      ++i;
    } else if (a == "--dither" && value) {
      if (std::strcmp(value, "on") && std::strcmp(value, "off"))
        return usage_error("jpeg2png", std::string("--dither erwartet on oder off, nicht ") + value,
                           kJpegUsage);
      options.dither = !std::strcmp(value, "on");
      ++i;
    } else if (a == "--grey") {
      grey = true;
    } else if (!take_files(argc, argv, i, input, output)) {
      return usage_error("jpeg2png", "unerwartetes Argument \"" + a + "\"", kJpegUsage);
    }
  }
  if (output.empty())
    return usage_error("jpeg2png", "Eingabe- und Ausgabedatei angeben", kJpegUsage);
  // Checked after the loop because the options may come in either order: "--passes 2 --quantize 4"
  // and "--quantize 4 --passes 2" are both refused here, before the input is read.
  if (options.quantize && options.passes == 2 && options.colours < 8)
    return usage_error("jpeg2png", "mit --passes 2 erwartet --quantize 8 bis 256", kJpegUsage);
  const auto bytes = read_input(input);
  if (!bytes) return 1;
  if (zeti::picture_format_of_bytes(bytes->data(), bytes->size()) != zeti::PictureFormat::kJpeg)
    return wrong_format("jpeg2png", input, *bytes, "JPEG");
  zeti::Picture picture;
  // The reader is created on picture, so picture is declared first and, by reverse destruction,
  // outlives it.
  zeti::JpegReaderPtr reader = zeti::jpeg_reader_new(picture, options);
  zeti::jpeg_reader_feed(*reader, bytes->data(), bytes->size());
  const bool begun = zeti::jpeg_reader_finish(*reader);
  const std::string& fault = zeti::jpeg_reader_message(*reader);
  // If decoding never got as far as a picture, the message is all there is to report. Otherwise it
  // travels on as fault, and what was decoded is written first.
  if (!begun) {
    std::fprintf(stderr, "zeti-tool jpeg2png: %s: %s\n", input.c_str(), fault.c_str());
    return 1;
  }
  return write_picture("jpeg2png", input, output, picture, fault, grey);
}

}  // namespace zeti_tool
