/*
 * Compiles a Win16 resource script in one pass of recursive descent over its token list. Each
 * statement parses its text into a template or an image, turns that into bytes and appends them to
 * the output as one resource entry; the texts of string tables are gathered instead and written
 * after the last statement. Parsing methods return false on the first error, with the message
 * already stored, and callers just pass the false on. They share one token position, so a method
 * leaves it behind what it has read.
 */
#include "rc_compiler.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "download/dialog_template.h"
#include "download/menu_template.h"
#include "download/resource_file.h"
#include "download/string_table.h"
#include "rc_constants.h"
#include "rc_images.h"
#include "rc_lexer.h"

namespace zeti_rc16 {
namespace {

using zeti::DialogItem;
using zeti::DialogTemplate;
using zeti::MenuItem;

constexpr uint16_t kDefaultMemoryFlags = 0x1030;  // moveable, pure, discardable
// Every control starts with these bits; a script removes one with NOT, for instance NOT
// WS_VISIBLE.
constexpr uint32_t kChildVisible = zeti::kStyleChild | zeti::kStyleVisible;

// A style expression: bits to set, and bits that "NOT name" clears.
struct StyleValue {
  // Wide and signed, so that minus and ~ can be worked out before the range is checked by number()
  // or style().
  int64_t set = 0;
  int64_t clear = 0;
};

// State of one compile. The input is held by reference and must outlive it. A second instance,
// with its own tokens and a copy of the defines, works out the value of a #define.
struct Compiler {
  explicit Compiler(const RcInput& in) : input(in) {}
  const RcInput& input;
  std::vector<RcToken> tokens;
  size_t at = 0;
  std::string error;
  std::map<std::string, int64_t> defines;
  std::vector<uint8_t> out;
  // A number may be used once per type, so a menu 1 and a dialog 1 can stand side by side.
  std::set<std::pair<uint16_t, uint16_t>> seen;  // (type, number)
  // Filled by every STRINGTABLE of the script and written by run(), because texts from separate
  // tables can belong to the same block.
  std::map<uint16_t, zeti::StringBlock> string_blocks;
  // Finds a text number given twice, even across tables; the blocks alone would silently take the
  // later text.
  std::set<uint16_t> string_numbers;
  // Runs on through all icons of the script, since the images of every icon share one number
  // range.
  uint16_t next_icon_image = 1;

  const RcToken& peek() const { return tokens[at]; }
  // Stays on the last token instead of running past it, so peek() remains valid at the end. The
  // list must not be empty. The returned reference holds as long as tokens is unchanged, which
  // lets callers keep it while reading on.
  const RcToken& take() { return tokens[at < tokens.size() - 1 ? at++ : at]; }

  bool fail(const std::string& text, int line = 0) {
    error = input.file_name + ":" + std::to_string(line ? line : peek().line) + ": " + text;
    return false;
  }

  // Ignores the case of the script's word but not of `word`, which must be given in capitals. Both
  // have to end together: neither ICO nor ICONS matches ICON.
  static bool is_keyword(const RcToken& t, const char* word) {
    if (t.kind != RcToken::Name) return false;
    const char* p = word;
    for (char c : t.text) {
      if (!*p || std::toupper(uint8_t(c)) != *p) return false;
      ++p;
    }
    return !*p;
  }
  bool at_keyword(const char* word) const { return is_keyword(peek(), word); }
  bool at_punct(char c) const { return peek().kind == RcToken::Punct && peek().text[0] == c; }

  bool accept_punct(char c) {
    if (!at_punct(c)) return false;
    take();
    return true;
  }
  bool expect_comma() { return accept_punct(',') || fail("Komma erwartet"); }

  // BEGIN and the brace are interchangeable, as are END and the closing brace; a block may open
  // with one form and close with the other.
  bool begin_block() {
    if (at_keyword("BEGIN") || at_punct('{')) {
      take();
      return true;
    }
    return fail("BEGIN erwartet");
  }
  bool at_block_end() const { return at_keyword("END") || at_punct('}'); }

  // ---- expressions ----
  bool primary(StyleValue& v) {
    const RcToken& t = peek();
    // Bits to clear pass through the parentheses unchanged, so a NOT inside them still takes
    // effect.
    if (accept_punct('(')) return expression(v) && (accept_punct(')') || fail(") erwartet"));
    if (accept_punct('-')) {
      if (!primary(v)) return false;
      v.set = -v.set;
      return true;
    }
    if (accept_punct('~')) {
      if (!primary(v)) return false;
      // Complements all 64 bits, which the masking operator then cuts down: 0xFF & ~0x0F gives
      // 0xF0.
      v.set = ~v.set;
      return true;
    }
    // Binds to the next operand only: NOT A | B clears A and sets B. The test comes before the
    // name lookup, so the word is never taken for a define.
    if (is_keyword(t, "NOT")) {
      take();
      StyleValue inner;
      if (!primary(inner)) return false;
      v.set = 0;
      v.clear = inner.set;
      return true;
    }
    if (t.kind == RcToken::Number) {
      v.set = take().value;
      return true;
    }
    if (t.kind == RcToken::Name) {
      // The script's own defines come first and therefore hide a built-in constant of the same
      // name.
      auto d = defines.find(t.text);
      std::optional<int64_t> c = d != defines.end() ? d->second : rc_constant(t.text);
      if (!c) return fail("unbekannter Name \"" + t.text + "\"");
      take();
      v.set = *c;
      return true;
    }
    return fail("Zahl erwartet");
  }

  // Works strictly from left to right with no precedence among the operators: 1 | 1 + 1 is (1 | 1)
  // + 1 = 2, where C would give 3. Parentheses are needed for any other grouping.
  bool expression(StyleValue& v) {
    if (!primary(v)) return false;
    for (;;) {
      char op = at_punct('|')   ? '|'
                : at_punct('+') ? '+'
                : at_punct('-') ? '-'
                : at_punct('&') ? '&'
                                : 0;
      if (!op) return true;
      take();
      StyleValue r;
      if (!primary(r)) return false;
      switch (op) {
        case '|': v.set |= r.set; break;
        case '+': v.set += r.set; break;
        case '-': v.set -= r.set; break;
        case '&': v.set &= r.set; break;
      }
      // Collected apart from the set bits and applied at the very end by style(), so the place of
      // a NOT in the expression does not matter.
      v.clear |= r.clear;
    }
  }

  // Reads a plain number between lo and hi, both included. The line is noted first because the
  // expression may end on a later one.
  bool number(int64_t& value, int64_t lo, int64_t hi, const char* what) {
    int line = peek().line;
    StyleValue v;
    if (!expression(v)) return false;
    if (v.clear) return fail(std::string("NOT ist hier nicht erlaubt (") + what + ")", line);
    if (v.set < lo || v.set > hi)
      return fail(std::string(what) + " außerhalb des Bereichs " + std::to_string(lo) + " bis " +
                      std::to_string(hi),
                  line);
    value = v.set;
    return true;
  }
  bool coordinate(int16_t& c) {
    int64_t v;
    if (!number(v, -32768, 32767, "Koordinate")) return false;
    c = int16_t(v);
    return true;
  }
  bool item_id(uint16_t& id) {
    int64_t v;
    // Accepts -1 as the usual number of controls that are never addressed; it is stored as 65535.
    if (!number(v, -1, 65535, "Nummer")) return false;
    id = uint16_t(v);
    return true;
  }
  // The given bits join the statement's default ones; `type_mask` marks a field of
  // the style that holds one value (a combo box's type), which a given style that
  // names one replaces instead of joining.
  bool style(uint32_t& value, uint32_t type_mask = 0) {
    int line = peek().line;
    StyleValue v;
    if (!expression(v)) return false;
    // Takes a 32-bit value in signed or unsigned spelling, so both -1 and 0xFFFFFFFF give all
    // bits.
    if (v.set < -0x80000000ll || v.set > 0xFFFFFFFFll) return fail("Stil zu groß", line);
    // Without this a combo box, whose default type is 1, would turn a given CBS_DROPDOWN (2) into
    // 1 | 2 = 3, which is CBS_DROPDOWNLIST.
    if (uint32_t(v.set) & type_mask) value &= ~type_mask;
    // Clearing comes last, so NOT also removes bits that the statement sets by default.
    value = (value | uint32_t(v.set)) & ~uint32_t(v.clear);
    return true;
  }
  bool string(std::string& s, const char* what) {
    if (peek().kind != RcToken::String)
      return fail(std::string(what) + " in Anführungszeichen erwartet");
    int line = peek().line;
    s = take().text;
    // Dialog and menu templates store texts up to a terminating NUL, so one inside the text would
    // cut it short and shift what follows.
    if (s.find('\0') != std::string::npos)
      return fail("Zeichenkette enthält ein NUL-Zeichen", line);
    return true;
  }
  bool rect(int16_t& x, int16_t& y, int16_t& cx, int16_t& cy) {
    return coordinate(x) && expect_comma() && coordinate(y) && expect_comma() && coordinate(cx) &&
           expect_comma() && coordinate(cy);
  }

  // ---- entries ----
  bool add_entry(uint16_t type, uint16_t number, uint16_t flags, const std::vector<uint8_t>& data,
                 int line) {
    if (!seen.insert({type, number}).second)
      return fail("Ressource " + std::to_string(number) + " dieses Typs gibt es schon", line);
    // The check comes before anything is appended; 65535 bytes still pass.
    if (data.size() > 0xFFFF) return fail("Ressource größer als 65535 Bytes", line);
    zeti::res_append_entry(out, type, number, flags, data);
    return true;
  }

  // Reads any number of memory words in any order; each changes only its own bit, and of two
  // opposites the later one wins. From the default 0x1030, PRELOAD FIXED gives 0x1070 and then
  // 0x1060.
  void memory_options(uint16_t& flags) {
    for (;;) {
      if (at_keyword("PRELOAD"))
        flags |= 0x0040;
      else if (at_keyword("LOADONCALL"))
        flags &= uint16_t(~0x0040);
      else if (at_keyword("MOVEABLE"))
        flags |= 0x0010;
      else if (at_keyword("FIXED"))
        flags &= uint16_t(~0x0010);
      else if (at_keyword("PURE"))
        flags |= 0x0020;
      else if (at_keyword("IMPURE"))
        flags &= uint16_t(~0x0020);
      else if (at_keyword("DISCARDABLE"))
        flags |= 0x1000;
      else
        return;
      take();
    }
  }

  // ---- DIALOG ----
  struct ControlKind {
    const char* word;
    // Whether a quoted text and a comma stand before the control's number.
    bool has_text;
    uint8_t class_code;
    uint32_t style;
    uint32_t type_mask = 0;  // a field of the default style a given type replaces
  };
  static const ControlKind* control_kind(const RcToken& t) {
    using namespace zeti;
    // The low digits are the button, static, list or combo box type within the class. The table is
    // static because callers keep a pointer to the row they get.
    static const ControlKind kinds[] = {
        {"PUSHBUTTON", true, kClassButton, 0x0 | kStyleTabStop},
        {"DEFPUSHBUTTON", true, kClassButton, 0x1 | kStyleTabStop},
        {"CHECKBOX", true, kClassButton, 0x2 | kStyleTabStop},
        {"AUTOCHECKBOX", true, kClassButton, 0x3 | kStyleTabStop},
        {"RADIOBUTTON", true, kClassButton, 0x4},
        {"AUTORADIOBUTTON", true, kClassButton, 0x9},
        {"GROUPBOX", true, kClassButton, 0x7},
        {"LTEXT", true, kClassStatic, 0x0 | kStyleGroup},
        {"CTEXT", true, kClassStatic, 0x1 | kStyleGroup},
        {"RTEXT", true, kClassStatic, 0x2 | kStyleGroup},
        {"ICON", true, kClassStatic, 0x3},
        {"EDITTEXT", false, kClassEdit, kStyleBorder | kStyleTabStop},
        {"LISTBOX", false, kClassListBox, 0x1 | kStyleBorder | kStyleVScroll},
        // CBS_SIMPLE unless the style names CBS_DROPDOWN or CBS_DROPDOWNLIST.
        {"COMBOBOX", false, kClassComboBox, 0x1 | kStyleTabStop, 0x3},
        {"SCROLLBAR", false, kClassScrollBar, 0x0},
    };
    for (const ControlKind& k : kinds)
      if (is_keyword(t, k.word)) return &k;
    return nullptr;
  }

  // Takes the class quoted or bare. The six predefined names become a one-byte code whatever their
  // case; another name is kept as written.
  bool control_class(DialogItem& item) {
    static const std::pair<const char*, uint8_t> classes[] = {
        {"BUTTON", zeti::kClassButton},       {"EDIT", zeti::kClassEdit},
        {"STATIC", zeti::kClassStatic},       {"LISTBOX", zeti::kClassListBox},
        {"SCROLLBAR", zeti::kClassScrollBar}, {"COMBOBOX", zeti::kClassComboBox},
    };
    std::string name;
    if (peek().kind == RcToken::String || peek().kind == RcToken::Name) {
      name = take().text;
    } else {
      return fail("Klassenname erwartet");
    }
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(uint8_t(c)));
    for (const auto& [word, code] : classes) {
      if (upper == word) {
        item.class_code = code;
        return true;
      }
    }
    // In the template a first byte with the high bit set announces a predefined class code, so a
    // name may not begin with one.
    if (name.empty() || (uint8_t(name[0]) & 0x80)) return fail("ungültiger Klassenname");
    item.class_name = name;
    return true;
  }

  // Parses one control, either the general CONTROL form, which spells out class and style before
  // the rectangle, or a short form, whose class and default style come from control_kind() and
  // whose style is optional at the end.
  bool control(DialogItem& item) {
    const RcToken& t = peek();
    if (is_keyword(t, "CONTROL")) {
      take();
      item.style = kChildVisible;
      return string(item.text, "Text") && expect_comma() && item_id(item.id) && expect_comma() &&
             control_class(item) && expect_comma() && style(item.style) && expect_comma() &&
             rect(item.x, item.y, item.cx, item.cy);
    }
    const ControlKind* kind = control_kind(t);
    if (!kind) return fail("Steuerelement erwartet, nicht \"" + t.text + "\"");
    take();
    item.class_code = kind->class_code;
    item.style = kChildVisible | kind->style;
    if (kind->has_text && !(string(item.text, "Text") && expect_comma())) return false;
    if (!item_id(item.id) || !expect_comma()) return false;
    // t still refers to the control's first word, although the position has moved on.
    if (is_keyword(t, "ICON")) {  // ICON "name", id, x, y [, cx, cy [, style]]
      if (!coordinate(item.x) || !expect_comma() || !coordinate(item.y)) return false;
      // A comma here promises both sizes, so a style can follow only after them. Without it cx and
      // cy keep their initial values.
      if (accept_punct(',') && !(coordinate(item.cx) && expect_comma() && coordinate(item.cy)))
        return false;
    } else if (!rect(item.x, item.y, item.cx, item.cy)) {
      return false;
    }
    if (accept_punct(',') && !style(item.style, kind->type_mask)) return false;
    return true;
  }

  // Reads the rectangle, then the optional lines in any order, then the block of controls. The
  // caller passes the line of the statement, for errors that show only once the whole dialog is
  // known.
  bool dialog(uint16_t res_number, int line) {
    uint16_t flags = kDefaultMemoryFlags;
    memory_options(flags);
    DialogTemplate dlg;
    if (!rect(dlg.x, dlg.y, dlg.cx, dlg.cy)) return false;
    bool has_style = false, has_caption = false, has_font = false;
    uint32_t given_style = 0;
    for (;;) {
      if (at_keyword("STYLE")) {
        take();
        has_style = true;
        // given_style starts from 0 and not from the default style, so STYLE replaces the default
        // altogether; a second STYLE line joins the first.
        if (!style(given_style)) return false;
      } else if (at_keyword("CAPTION")) {
        take();
        has_caption = true;
        if (!string(dlg.caption, "Titel")) return false;
      } else if (at_keyword("FONT")) {
        take();
        int64_t size;
        has_font = true;
        if (!number(size, 1, 255, "Schriftgröße") || !expect_comma() ||
            !string(dlg.font_name, "Schriftname"))
          return false;
        dlg.font_size = uint16_t(size);
      } else if (at_keyword("MENU")) {
        take();
        if (peek().kind == RcToken::String) {
          dlg.menu = take().text;
        } else {
          int64_t v;
          if (!number(v, 1, 65535, "Menünummer")) return false;
          dlg.menu_number = uint16_t(v);
        }
      } else if (at_keyword("CLASS")) {
        take();
        if (!string(dlg.class_name, "Klassenname")) return false;
      } else {
        break;
      }
    }
    dlg.style =
        has_style ? given_style : zeti::kStylePopup | zeti::kStyleBorder | zeti::kStyleSysMenu;
    // CAPTION and FONT bring their style bits along, so the script need not name them.
    if (has_caption) dlg.style |= zeti::kStyleCaption;
    if (has_font) dlg.style |= zeti::kDialogSetFont;
    // The bit tells the reader of the template that a font size and name follow, so it must not be
    // set without them.
    if ((dlg.style & zeti::kDialogSetFont) && !has_font)
      return fail("DS_SETFONT ohne FONT-Angabe", line);
    if (!begin_block()) return false;
    while (!at_block_end()) {
      // Names the real cause; control() would otherwise complain that it expected a control.
      if (peek().kind == RcToken::End) return fail("END fehlt");
      DialogItem item;
      if (!control(item)) return false;
      dlg.items.push_back(std::move(item));
      // The template counts its controls in a single byte.
      if (dlg.items.size() > 255) return fail("mehr als 255 Steuerelemente");
    }
    take();
    std::vector<uint8_t> data;
    if (!zeti::dialog_template_write(dlg, data)) return fail("Dialog nicht schreibbar", line);
    return add_entry(zeti::kResDialog, res_number, flags, data, line);
  }

  // ---- MENU ----
  bool menu_options(MenuItem& item) {
    for (;;) {
      // Commas between the options may be left out, and one after the last option is accepted too.
      accept_punct(',');
      if (at_keyword("GRAYED"))
        item.flags |= zeti::kMenuGrayed;
      else if (at_keyword("INACTIVE"))
        item.flags |= zeti::kMenuDisabled;
      else if (at_keyword("CHECKED"))
        item.flags |= zeti::kMenuChecked;
      else if (at_keyword("MENUBREAK"))
        item.flags |= zeti::kMenuBreak;
      else if (at_keyword("MENUBARBREAK"))
        item.flags |= zeti::kMenuBarBreak;
      else if (at_keyword("HELP"))
        item.flags |= zeti::kMenuHelp;
      else
        return true;
      take();
    }
  }

  // Reads one block of items and calls itself for every POPUP. The menu bar has depth 1 and each
  // submenu one more, which bounds the recursion for deeply nested scripts.
  bool menu_items(std::vector<MenuItem>& items, int depth) {
    if (depth > zeti::kMaxMenuDepth) return fail("Menüs zu tief geschachtelt");
    if (!begin_block()) return false;
    while (!at_block_end()) {
      MenuItem item;
      int line = peek().line;
      if (at_keyword("MENUITEM")) {
        take();
        // A separator is an item left with its initial values: no text, number or options are read
        // for it.
        if (at_keyword("SEPARATOR")) {
          take();
        } else {
          int64_t id;
          if (!string(item.text, "Menütext") || !expect_comma() ||
              !number(id, 0, 65535, "Befehlsnummer") || !menu_options(item))
            return false;
          item.id = uint16_t(id);
        }
      } else if (at_keyword("POPUP")) {
        take();
        item.flags |= zeti::kMenuPopup;
        if (!string(item.text, "Menütext") || !menu_options(item) ||
            !menu_items(item.children, depth + 1))
          return false;
        // Reported at the line of the POPUP, noted before its block was read.
        if (item.children.empty()) return fail("leeres Untermenü", line);
      } else {
        return fail(peek().kind == RcToken::End ? "END fehlt" : "MENUITEM oder POPUP erwartet");
      }
      items.push_back(std::move(item));
    }
    take();
    return true;
  }

  bool menu(uint16_t res_number, int line) {
    uint16_t flags = kDefaultMemoryFlags;
    memory_options(flags);
    zeti::MenuTemplate m;
    if (!menu_items(m.items, 1)) return false;
    if (m.items.empty()) return fail("leeres Menü", line);
    std::vector<uint8_t> data;
    if (!zeti::menu_template_write(m, data)) return fail("Menü nicht schreibbar", line);
    return add_entry(zeti::kResMenu, res_number, flags, data, line);
  }

  // ---- STRINGTABLE ----
  bool stringtable() {
    uint16_t flags = kDefaultMemoryFlags;
    memory_options(flags);
    if (!begin_block()) return false;
    while (!at_block_end()) {
      if (peek().kind == RcToken::End) return fail("END fehlt");
      int line = peek().line;
      int64_t n;
      std::string text;
      if (!number(n, 0, 65535, "Textnummer")) return false;
      accept_punct(',');
      if (!string(text, "Text")) return false;
      // A length byte precedes each text in the resource, hence the limit of 255.
      if (text.size() > zeti::kMaxStringLength) return fail("Text länger als 255 Zeichen", line);
      if (!string_numbers.insert(uint16_t(n)).second)
        return fail("Text " + std::to_string(n) + " gibt es schon", line);
      // Sixteen consecutive numbers share a block, and the low four bits give the place inside it:
      // text 37 goes to place 37 & 15 = 5.
      string_blocks[zeti::string_block_number(uint16_t(n))][n & 15] = text;
    }
    take();
    return true;
  }

  // ---- files ----
  bool read_named_file(const std::string& name, std::vector<uint8_t>& data, int line) {
    // An input without a read_file callback is treated like an unreadable file.
    if (!input.read_file || !input.read_file(name, data))
      return fail("Datei \"" + name + "\" nicht lesbar", line);
    return true;
  }

  bool bitmap(uint16_t res_number, int line) {
    uint16_t flags = kDefaultMemoryFlags;
    memory_options(flags);
    std::string name;
    std::vector<uint8_t> file, dib;
    std::string why;
    if (!string(name, "Dateiname") || !read_named_file(name, file, line)) return false;
    if (!rc_bitmap_from_bmp(file, dib, why)) return fail(name + ": " + why, line);
    return add_entry(zeti::kResBitmap, res_number, flags, dib, line);
  }

  bool icon(uint16_t res_number, int line) {
    uint16_t flags = kDefaultMemoryFlags;
    memory_options(flags);
    std::string name, why;
    std::vector<uint8_t> file, group;
    std::vector<RcIconImage> images;
    if (!string(name, "Dateiname") || !read_named_file(name, file, line)) return false;
    // The group is built with the first image number before the images are added. The loop below
    // must therefore hand out numbers from the same start and in the same order: an icon with two
    // images takes 1 and 2, and the next icon begins at 3.
    if (!rc_icon_from_ico(file, next_icon_image, images, group, why))
      return fail(name + ": " + why, line);
    for (const RcIconImage& image : images)
      if (!add_entry(zeti::kResIcon, next_icon_image++, flags, image.data, line)) return false;
    // Images and groups are different types, so image 1 and an icon numbered 1 do not collide in
    // `seen`.
    return add_entry(zeti::kResGroupIcon, res_number, flags, group, line);
  }

  // ---- top level ----
  bool directive(const RcToken& t) {
    std::string text = t.text;
    size_t p = 0;
    // Returns the next word separated by blanks and moves p behind it; at the end of the text it
    // returns an empty string.
    auto word = [&]() {
      while (p < text.size() && std::isspace(uint8_t(text[p]))) ++p;
      size_t start = p;
      while (p < text.size() && !std::isspace(uint8_t(text[p]))) ++p;
      return text.substr(start, p - start);
    };
    std::string kind = word();
    if (kind != "define") return fail("nur #define wird unterstützt", t.line);
    std::string name = word();
    std::string rest = text.substr(p);
    std::vector<RcToken> value;
    std::string why;
    int why_line = 0;
    if (name.empty() || !rc_tokenize(rest, value, why, why_line))
      return fail("ungültiges #define", t.line);
    // Evaluate the value with a nested compiler over its tokens.
    Compiler sub(input);
    sub.tokens = std::move(value);
    // The value was tokenized on its own, so its line numbers do not count from the top of the
    // script; errors should point at the directive.
    for (RcToken& v : sub.tokens) v.line = t.line;
    // Earlier defines can be used in the value, which is computed right here: with A as 1, a B
    // defined as A + 1 is 2 and stays 2 if A is defined anew.
    sub.defines = defines;
    StyleValue v;
    // Leftover tokens, as in "#define X 1 2", are refused, and so is NOT, because a define stores
    // only one number. A define without a value fails as well, since the expression needs an
    // operand.
    if (!sub.expression(v) || sub.peek().kind != RcToken::End || v.clear) {
      error = sub.error.empty()
                  ? input.file_name + ":" + std::to_string(t.line) + ": ungültiges #define"
                  : sub.error;
      return false;
    }
    defines[name] = v.set;
    return true;
  }

  bool statement() {
    const RcToken& t = peek();
    if (t.kind == RcToken::Directive) return directive(take());
    if (is_keyword(t, "STRINGTABLE")) {
      take();
      return stringtable();
    }
    int line = t.line;
    int64_t n;
    // Catches named resources here to give a clearer message than the unknown name that number()
    // would report.
    if (t.kind == RcToken::Name && !defines.count(t.text) && !rc_constant(t.text))
      return fail("Ressourcennummer erwartet (Namen werden nicht unterstützt): \"" + t.text + "\"");
    if (!number(n, 1, 65535, "Ressourcennummer")) return false;
    uint16_t number16 = uint16_t(n);
    // The comma operator consumes the keyword first, so each handler starts at what follows it.
    if (at_keyword("DIALOG")) return take(), dialog(number16, line);
    if (at_keyword("MENU")) return take(), menu(number16, line);
    if (at_keyword("BITMAP")) return take(), bitmap(number16, line);
    if (at_keyword("ICON")) return take(), icon(number16, line);
    return fail("DIALOG, MENU, BITMAP oder ICON erwartet");
  }

  bool run() {
    int line = 0;
    if (!rc_tokenize(input.source, tokens, error, line)) {
      // The tokenizer reports a bare text and a line; the file name and line are put in front to
      // match the messages of fail().
      error = input.file_name + ":" + std::to_string(line) + ": " + error;
      return false;
    }
    while (peek().kind != RcToken::End)
      if (!statement()) return false;
    // Comes after all statements, when no block can grow any more. The map yields the blocks in
    // ascending order, however the script arranged its tables.
    for (const auto& [block_number, block] : string_blocks) {
      std::vector<uint8_t> data;
      zeti::string_block_write(block, data);
      if (!add_entry(zeti::kResString, block_number, kDefaultMemoryFlags, data, peek().line))
        return false;
    }
    return true;
  }
};

}  // namespace

// Overwrites error in either case but leaves out untouched when the compile fails, so a caller
// never gets part of a resource file.
bool rc_compile(const RcInput& input, std::vector<uint8_t>& out, std::string& error) {
  Compiler c(input);
  bool ok = c.run();
  error = c.error;
  if (ok) out = std::move(c.out);
  return ok;
}

}  // namespace zeti_rc16
