/*
 * Runs a dialog template as a Qt window. The constructor makes one entry per template item,
 * holding a copy of its description and its widget, and connects the widget's signals. Those
 * signals become dialog events that go through deliver() to the dialog procedure, which answers by
 * calling the item methods here; these look the item up by number and change the widget, the
 * stored description or both. start() has to follow construction: it sends Init, and size and move
 * events are held back until then. end() sends Destroy once, and no event reaches the procedure
 * afterwards.
 */
#include "qt_dialog.h"

#include <algorithm>
#include <charconv>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include "owner_button.h"
#include "qt_text.h"
#include "resource_bitmap.h"
#include "toolkit_style.h"
#include "ui/button_face.h"

namespace zeti_qt {

namespace {

// Button, edit, static, list box and combo box style bits of the templates.
enum : uint32_t {
  // The type masks cut out a number to be compared, not a set of flags: a style ending in 9 is an
  // automatic radio button, not a push button with two options. The same value means different
  // things for different classes (2 is a check box, or a sorted list box), so the class has to be
  // known before a style is read.
  kBsTypeMask = 0x0F,
  kBsPush = 0,
  kBsDefPush = 1,
  kBsCheck = 2,
  kBsAutoCheck = 3,
  kBsRadio = 4,
  kBs3State = 5,
  kBsAuto3State = 6,
  kBsGroupBox = 7,
  kBsAutoRadio = 9,
  kBsOwnerDraw = 0x0B,
  kEsMultiline = 0x0004,
  kEsPassword = 0x0020,
  kEsReadOnly = 0x0800,
  kSsTypeMask = 0x0F,
  kSsCenter = 1,
  kSsRight = 2,
  kSsIcon = 3,
  kLbsSort = 0x0002,
  kCbsTypeMask = 0x03,
  kCbsSimple = 1,
  kCbsDropDownList = 3,
  kSbsVert = 0x0001,
  kWsThickFrame = 0x00040000,
  kWsMinimizeBox = 0x00020000,
  kWsMaximizeBox = 0x00010000,
};

// A dialog that hands its close request to the procedure first.
class TemplateDialog final : public QDialog {
 public:
  // The host pointer is not owned. QtDialog creates this window and deletes it in its destructor,
  // so the host outlives it.
  TemplateDialog(QWidget* owner, QtDialog* host) : QDialog(owner), host_(host) {}

 protected:
  // A close is refused until the dialog has ended. The request goes to the procedure instead, and
  // the window disappears when that leads to end(), which sets the ended state before it closes
  // the window.
  void closeEvent(QCloseEvent* e) override {
    if (host_->ended()) {
      e->accept();
      return;
    }
    e->ignore();
    host_->close_requested();
  }
  // Escape arrives here in a QDialog. The base method would hide the window without asking the
  // procedure, so it is not called.
  void reject() override { host_->close_requested(); }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    host_->resized(e->size());
  }
  // Minimised, maximised or restored: a size event for the procedure.
  void changeEvent(QEvent* e) override {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) host_->resized(size());
  }
  void moveEvent(QMoveEvent* e) override {
    QDialog::moveEvent(e);
    host_->moved(e->pos());
  }

 private:
  QtDialog* host_;
};

// Static texts show '&' as the mnemonic mark: "&&" is a literal '&'.
QString static_text(std::string_view text) {
  // Example: "A&&B &C" becomes "A&B C". A single mark is dropped, also at the end of the text, and
  // no letter is underlined.
  QString t = from_cp1252(text);
  QString out;
  for (int i = 0; i < t.size(); ++i) {
    if (t[i] == '&' && i + 1 < t.size() && t[i + 1] == '&')
      out += '&', ++i;
    else if (t[i] != '&')
      out += t[i];
  }
  return out;
}

// Icon controls name their icon group as "#number" (or by name, which the program's
// resources do not use): the label shows the icon, and nothing when it is missing.
QLabel* icon_label(std::string_view text, const zeti::ResourceFile* pictures, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  int number = 0;
  // The whole rest of the text has to be a number: "#12" gives icon 12, while "#12a" stops early
  // and is set to 0, which shows no icon.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) number = 0;
  if (pictures && number > 0) l->setPixmap(QPixmap::fromImage(resource_icon(*pictures, number)));
  return l;
}

// Group boxes: an etched frame (raised, and a sunken one inside) around the box, and a
// raised grey caption bar 16 pixels high across its top when it has a caption.
class ToolkitGroupBox final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  // The base method is not called, so Qt draws neither its own frame nor its own title.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    draw_frame_3d(p, r, false);
    draw_frame_3d(p, r.adjusted(1, 1, -1, -1), true);
    if (title().isEmpty()) return;
    const QRect bar(2, 2, width() - 4, 16);
    p.fillRect(bar, QColor(160, 160, 160));
    draw_frame_3d(p, bar.adjusted(0, 0, -1, -1), false);
    p.setPen(Qt::black);
    p.drawText(bar.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title());
  }
};

// Static texts: with an item number a value field (sunken, light background, the text
// two pixels inside), without one plain black text on the grey. Lines at "\n" are
// spread evenly over the height.
class ToolkitStatic final : public QLabel {
 public:
  ToolkitStatic(const QString& text, QWidget* parent, bool value_field, Qt::Alignment align)
      : QLabel(text, parent), value_field_(value_field), align_(align) {}

 protected:
  // QLabel still stores the text, so setText() repaints as usual, but the drawing is done here in
  // full.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect();
    if (value_field_) {
      // The frame takes the outermost pixels, so no strip of the field shows outside it.
      p.fillRect(r, QColor(240, 240, 240));
      draw_frame_3d(p, r, true);
      r = r.adjusted(2, 1, -2, -1);
    }
    p.setPen(Qt::black);
    const QStringList lines = text().split('\n');
    // Whole pixels are used for each line: three lines in a height of 50 get 16 each, and the last
    // 2 pixels stay empty.
    const int step = lines.size() > 1 ? r.height() / static_cast<int>(lines.size()) : r.height();
    for (int i = 0; i < lines.size(); ++i) {
      const QRect line(r.left(), r.top() + i * step, r.width(),
                       lines.size() > 1 ? step : r.height());
      p.drawText(line, align_ | (value_field_ ? Qt::AlignVCenter : Qt::AlignTop), lines[i]);
    }
  }

 private:
  bool value_field_;
  Qt::Alignment align_;
};

// Buttons 1 and 2 ("Ok!", "Abbruch") carry the toolkit's mark five pixels from the left.
class MarkButton final : public QPushButton {
 public:
  MarkButton(const QString& text, QWidget* parent, int item)
      : QPushButton(text, parent), item_(item) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPushButton::paintEvent(e);
    // The mark comes from the toolkit's style. Under another style the cast gives null and the
    // button stays as Qt painted it. The mark is drawn after the base method so that the button's
    // face does not cover it.
    const auto* toolkit = dynamic_cast<const ToolkitStyle*>(style());
    if (!toolkit) return;
    const QImage mark = toolkit->button_mark(item_, hasFocus(), isEnabled());
    if (mark.isNull()) return;
    QPainter p(this);
    p.drawImage(QPoint(5, (height() - mark.height()) / 2), mark);
  }

 private:
  int item_;
};

// Characters typed into a list box that wants them go to the procedure first; the
// list handles only those it leaves (arrows, Page Up and the like always).
class ListKeyFilter final : public QObject {
 public:
  ListKeyFilter(QtDialog* dialog, int item) : QObject(dialog), dialog_(dialog), item_(item) {}
  // Returning true keeps the key from the list; false lets the list act on it. The answer is
  // therefore the procedure's own, passed on by deliver_key().
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    unsigned character = 0;
    if (k->key() == Qt::Key_Backspace) {
      character = zeti::kCharBackspace;
    } else {
      const QList<uint> text = k->text().toUcs4();
      // Keys without text, control characters, Delete and text of several code points are not
      // offered to the procedure.
      if (text.size() != 1 || text[0] < 0x20 || text[0] == 0x7F) return false;
      const int b = zeti::cp1252_from_code_point(text[0]);
      // A character with a cp1252 byte is sent as that byte. Others are sent as their code point,
      // raised to at least 256 so that they cannot be mistaken for a byte: U+0416 goes out as
      // 1046.
      character = b < 0 ? std::max(256u, text[0]) : unsigned(b);
    }
    zeti::DialogEvent c{zeti::DialogEvent::Char, item_};
    c.character = character;
    return dialog_->deliver_key(c);
  }

 private:
  QtDialog* dialog_;
  int item_;
};

// Events the widget class has no signal for, delivered as commands: clicks on static
// value fields, and an edit losing the focus (its procedure may read the text back).
class CommandFilter final : public QObject {
 public:
  CommandFilter(QtDialog* dialog, int item, QEvent::Type type, int notification)
      : QObject(dialog), dialog_(dialog), item_(item), type_(type), notification_(notification) {}
  // The command is delivered before the widget handles the event itself. The result is false in
  // both cases, so the widget still gets the event and can finish its own focus or mouse handling.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) dialog_->deliver({zeti::DialogEvent::Command, item_, notification_});
    return false;
  }

 private:
  QtDialog* dialog_;
  int item_;
  QEvent::Type type_;
  int notification_;
};

}  // namespace

// The widgets exist when the constructor returns, but the procedure has not been called yet. The
// picture file is kept as a pointer and read again by set_icon(), so it has to outlive the dialog;
// null means that no pictures are shown.
QtDialog::QtDialog(QWidget* owner, const zeti::DialogTemplate& dlg, int number,
                   zeti::DialogProc proc, bool modal, const zeti::ResourceFile* pictures)
    : dialog_(new TemplateDialog(owner, this)),
      pictures_(pictures),
      number_(number),
      proc_(std::move(proc)),
      modal_(modal) {
  // The destructor deletes the window, so Qt must not delete it on closing as well.
  dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
  build(dlg);
}

QtDialog::~QtDialog() {
  // Done in the body, while the members still exist: the owner-drawn buttons point to atlas_, and
  // the widgets' callbacks use proc_ and items_.
  delete dialog_;
}

void QtDialog::build(const zeti::DialogTemplate& dlg) {
  font_ = QApplication::font();
  if (dlg.font_size > 0) font_.setPointSize(dlg.font_size);
  dialog_->setFont(font_);
  const QFontMetrics fm(font_);
  // Dialog units: a quarter of the font's average character width, an eighth of its height.
  const double average =
      fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
  // Example: letters averaging 7 pixels and a font 16 pixels high make a unit 1.75 pixels wide and
  // 2 pixels high. The units must be set before the first to_pixels() call below.
  unit_x_ = average / 4.0;
  unit_y_ = fm.height() / 8.0;
  dialog_->setWindowTitle(from_cp1252(dlg.caption));
  dialog_->setFixedSize(to_pixels(0, 0, dlg.cx, dlg.cy).size());
  // Remembered so that resized() can tell a real change from the size the window starts with.
  size_ = dialog_->size();
  // This has to come after setFixedSize(), whose limits it lifts again: the template's size stays
  // as the minimum.
  if (dlg.style & kWsThickFrame) allow_resizing(dialog_->size());
  if (dlg.style & kWsMinimizeBox) dialog_->setWindowFlag(Qt::WindowMinimizeButtonHint);
  if (dlg.style & kWsMaximizeBox) dialog_->setWindowFlag(Qt::WindowMaximizeButtonHint);
  QPalette pal = dialog_->palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  dialog_->setPalette(pal);
  dialog_->setAutoFillBackground(true);
  // Each run of radio buttons in template order (an item with the group style starts
  // a new one) is an exclusive group: one tab stop, the arrow keys move the choice.
  QButtonGroup* group = nullptr;
  for (const zeti::DialogItem& spec : dlg.items) {
    // Items without a number get a negative key made from the count so far: -1 when the table is
    // empty, -6 after five entries. The count grows with each of them, so two such items do not
    // share a key.
    const int id = spec.id == zeti::kNoItemId ? -1 - static_cast<int>(items_.size()) : spec.id;
    Item& item = items_[id];
    item.spec = spec;
    item.widget = make_widget(item);
    auto* radio = qobject_cast<QRadioButton*>(item.widget);
    // An item that is no radio button ends the run too: two radio buttons, an edit and another
    // radio button make two groups.
    if (!radio || (spec.style & zeti::kStyleGroup)) group = nullptr;
    if (radio) {
      if (!group) {
        group = new QButtonGroup(dialog_);
        radio_groups_.push_back(group);
      }
      group->addButton(radio);
    }
    // The entry stays in the table without a widget. has_item(), item_class(), item_style() and
    // item_rect() still answer for it, while find() treats it as absent.
    if (!item.widget) continue;
    // A drop-down combo box's height is that of its open list; closed it is one line.
    const bool drop_down =
        spec.class_code == zeti::kClassComboBox && (spec.style & kCbsTypeMask) != kCbsSimple;
    item.widget->setGeometry(
        to_pixels(spec.x, spec.y, spec.cx, drop_down ? std::min<int>(spec.cy, 14) : spec.cy));
    item.widget->setVisible(spec.style & zeti::kStyleVisible);
    item.widget->setEnabled(!(spec.style & zeti::kStyleDisabled));
    connect_events(item);
  }
}

// Position and size are each rounded to the nearest pixel. At 1.75 pixels a unit, an x of 7 is
// 12.25 and becomes 12, and a width of 10 is 17.5 and becomes 18.
QRect QtDialog::to_pixels(int x, int y, int cx, int cy) const {
  return QRect(static_cast<int>(x * unit_x_ + 0.5), static_cast<int>(y * unit_y_ + 0.5),
               static_cast<int>(cx * unit_x_ + 0.5), static_cast<int>(cy * unit_y_ + 0.5));
}

// The class selects the kind of widget and the style its variant. The dialog window is the Qt
// parent and deletes the widgets with itself. A null result is allowed, and build() then skips the
// placing and connecting.
QWidget* QtDialog::make_widget(Item& item) {
  const zeti::DialogItem& s = item.spec;
  QWidget* parent = dialog_;
  switch (s.class_code) {
    case zeti::kClassButton:
      switch (s.style & kBsTypeMask) {
        case kBsCheck:
        case kBsAutoCheck:
        case kBs3State:
        case kBsAuto3State: {
          auto* b = new QCheckBox(from_cp1252(s.text), parent);
          b->setTristate((s.style & kBsTypeMask) == kBs3State ||
                         (s.style & kBsTypeMask) == kBsAuto3State);
          return b;
        }
        case kBsRadio:
        case kBsAutoRadio: {
          auto* b = new QRadioButton(from_cp1252(s.text), parent);
          // Qt would otherwise treat the radio buttons of one parent as a single exclusive set.
          // The button groups made in build() keep separate runs apart.
          b->setAutoExclusive(false);
          return b;
        }
        case kBsGroupBox: return new ToolkitGroupBox(static_text(s.text), parent);
        case kBsOwnerDraw: {
          auto* b = new OwnerButton(parent, s.style);
          b->set_caption_bytes(s.text);
          if (pictures_) {
            // Loaded at the first owner-drawn button and shared by the later ones. They keep the
            // address of the member, so it must not move while they exist.
            if (atlas_.isNull()) atlas_ = glyph_atlas(*pictures_);
            b->set_glyph_atlas(&atlas_);
            // The images are set whatever the caption is; they are painted when the caption's face
            // is a bitmap one, and the caption may change later.
            const int picture = zeti::button_bitmap_for_item(s.id);
            b->set_bitmap(resource_bitmap(*pictures_, picture),
                          zeti::button_bitmap_has_frame(s.id));
          }
          return b;
        }
        default: {
          // The number, not the style, decides who carries the mark. Button types not listed above
          // end up here as ordinary push buttons.
          auto* b = s.id == 1 || s.id == 2 ? new MarkButton(from_cp1252(s.text), parent, s.id)
                                           : new QPushButton(from_cp1252(s.text), parent);
          if ((s.style & kBsTypeMask) == kBsDefPush) b->setDefault(true);
          return b;
        }
      }
    case zeti::kClassEdit:
      if (s.style & kEsMultiline) {
        auto* e = new QPlainTextEdit(from_cp1252(s.text), parent);
        e->setReadOnly(s.style & kEsReadOnly);
        return e;
      } else {
        auto* e = new QLineEdit(from_cp1252(s.text), parent);
        if (s.style & kEsPassword) e->setEchoMode(QLineEdit::Password);
        e->setReadOnly(s.style & kEsReadOnly);
        return e;
      }
    case zeti::kClassStatic: {
      const uint32_t kind = s.style & kSsTypeMask;
      // Left, centred and right text are the types 0 to 2. Whether the item has a number decides
      // between a value field and plain text.
      if (kind <= kSsRight) {
        const Qt::Alignment align = kind == kSsCenter  ? Qt::AlignHCenter
                                    : kind == kSsRight ? Qt::AlignRight
                                                       : Qt::AlignLeft;
        return new ToolkitStatic(static_text(s.text), parent, s.id != zeti::kNoItemId, align);
      }
      if (kind == kSsIcon) return icon_label(s.text, pictures_, parent);
      auto* l = new QLabel(static_text(s.text), parent);  // rectangles, frames
      l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return l;
    }
    case zeti::kClassListBox: {
      auto* l = new QListWidget(parent);
      l->setSortingEnabled(s.style & kLbsSort);
      return l;
    }
    case zeti::kClassComboBox: {
      auto* c = new QComboBox(parent);
      // Without an editable field lineEdit() is null later, so connect_events() adds no edit
      // notification and line_edit() finds nothing.
      c->setEditable((s.style & kCbsTypeMask) != kCbsDropDownList);
      if (c->isEditable()) {
        // What the user types stays the field's text, as in the toolkit's combo boxes:
        // Return adds no entry and nothing is completed behind the procedure's back
        // (the address book completes the typed beginning itself).
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
      }
      return c;
    }
    case zeti::kClassScrollBar:
      return new QScrollBar(s.style & kSbsVert ? Qt::Vertical : Qt::Horizontal, parent);
    default: return nullptr;  // a named class of a provider: not shown
  }
}

// The widget's class picks the signals. Owner-drawn and marked buttons are push buttons too and
// share that branch. The button type read from the style has a meaning in the check box and radio
// button branches alone.
void QtDialog::connect_events(Item& item) {
  // Controls without a number report as item 0.
  const int id = item.spec.id == zeti::kNoItemId ? 0 : item.spec.id;
  auto command = [this, id](int notification) {
    deliver({zeti::DialogEvent::Command, id, notification});
  };
  QWidget* w = item.widget;
  const uint32_t type = item.spec.style & kBsTypeMask;
  if (auto* b = qobject_cast<QCheckBox*>(w)) {
    // The lambda keeps this pointer into the item table, so entries must not be removed or moved
    // while the widgets exist.
    Item* it = &item;
    connect(b, &QCheckBox::clicked, this, [this, it, b, type, command] {
      // Qt has already switched the box when this runs. For a box that is not automatic the stored
      // state is put back: with 0 stored, a click shows a tick for a moment, returns to 0, and the
      // procedure may then set it. The state is settled before the command goes out, so the
      // procedure reads the right one. clicked() does not fire for changes made by code, so
      // nothing loops.
      const bool automatic = type == kBsAutoCheck || type == kBsAuto3State;
      // An automatic box takes the new state into the checked bit of its style too,
      // where the core's helpers read it.
      if (automatic)
        set_check_state(it->spec.id, b->checkState() == Qt::Checked            ? 1
                                     : b->checkState() == Qt::PartiallyChecked ? 2
                                                                               : 0);
      else
        set_check_state(it->spec.id, it->check);  // the procedure decides
      command(zeti::kNotifyClicked);
    });
  } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
    Item* it = &item;
    connect(r, &QRadioButton::clicked, this, [this, it, type, command] {
      // Qt's group has changed the widgets alone. The stored state and the checked bit of each
      // button are brought into step here, before the procedure is told.
      if (type == kBsAutoRadio) {
        // Clear the other radio buttons of the group, then check this one.
        if (QButtonGroup* g = static_cast<QRadioButton*>(it->widget)->group())
          for (auto& [id, other] : items_)
            if (other.widget != it->widget &&
                g->buttons().contains(qobject_cast<QAbstractButton*>(other.widget)))
              set_check_state(id, 0);
        set_check_state(it->spec.id, 1);
      } else {
        set_check_state(it->spec.id, it->check);
      }
      command(zeti::kNotifyClicked);
    });
  } else if (auto* p = qobject_cast<QPushButton*>(w)) {
    connect(p, &QPushButton::clicked, this, [command] { command(zeti::kNotifyClicked); });
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // textEdited() reports the user's typing and not setText(), so a text set by the procedure
    // does not come back to it as a change.
    connect(e, &QLineEdit::textEdited, this, [command] { command(zeti::kNotifyEditChange); });
    e->installEventFilter(new CommandFilter(this, id, QEvent::FocusOut, zeti::kNotifyKillFocus));
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    // This signal also fires when code moves the current row, which is why list_insert() and
    // list_select() block the list's signals.
    connect(l, &QListWidget::currentRowChanged, this,
            [command] { command(zeti::kNotifyListSelChange); });
    connect(l, &QListWidget::itemDoubleClicked, this,
            [command] { command(zeti::kNotifyListDblClick); });
    if (item.spec.style & zeti::kListWantsKeys) l->installEventFilter(new ListKeyFilter(this, id));
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // activated() reports a choice made by the user, also when the same entry is picked again, and
    // stays silent when code changes the index.
    connect(c, qOverload<int>(&QComboBox::activated), this,
            [command] { command(zeti::kNotifyListSelChange); });
    if (c->lineEdit())
      connect(c->lineEdit(), &QLineEdit::textEdited, this,
              [command] { command(zeti::kNotifyEditChange); });
  } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
    // The slider has already moved when it reports an action; the procedure answers
    // with set_scroll, and whatever it leaves is where the thumb stays.
    auto scroll = [this, id, sb](int code) {
      // The slider position is where the user wants the thumb; the value is still the old one
      // during an action. With the value at 10, a page step may report 20. If the procedure calls
      // set_scroll() with 20 the thumb stays there, otherwise it returns to 10. Signals are
      // blocked for this last step so that it is not reported as a further action.
      deliver({zeti::DialogEvent::Scroll, id, code, 0, sb->sliderPosition()});
      const QSignalBlocker quiet(sb);
      sb->setSliderPosition(sb->value());
    };
    connect(sb, &QScrollBar::actionTriggered, this, [sb, scroll](int action) {
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: scroll(zeti::kScrollLineUp); break;
        case QAbstractSlider::SliderSingleStepAdd: scroll(zeti::kScrollLineDown); break;
        case QAbstractSlider::SliderPageStepSub: scroll(zeti::kScrollPageUp); break;
        case QAbstractSlider::SliderPageStepAdd: scroll(zeti::kScrollPageDown); break;
        case QAbstractSlider::SliderToMinimum: scroll(zeti::kScrollTop); break;
        case QAbstractSlider::SliderToMaximum: scroll(zeti::kScrollBottom); break;
        case QAbstractSlider::SliderMove:  // dragged, or the wheel turned
          scroll(sb->isSliderDown() ? zeti::kScrollThumbTrack : zeti::kScrollThumbPosition);
          break;
        default: break;
      }
    });
    // A drag thus ends with one final position after its tracking events.
    connect(sb, &QScrollBar::sliderReleased, this,
            [scroll] { scroll(zeti::kScrollThumbPosition); });
  } else if (qobject_cast<QLabel*>(w) && item.spec.id != zeti::kNoItemId) {
    // The release of any mouse button counts as a click. Labels without a number are left out, as
    // the procedure could not tell them apart.
    w->installEventFilter(
        new CommandFilter(this, id, QEvent::MouseButtonRelease, zeti::kNotifyClicked));
  }
}

QWidget* QtDialog::item_widget(int item) {
  Item* i = find(item);
  return i ? i->widget : nullptr;
}

void QtDialog::allow_resizing(const QSize& minimum) {
  // QWIDGETSIZE_MAX is Qt's value for no upper limit.
  dialog_->setMinimumSize(minimum);
  dialog_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void QtDialog::start() {
  // Init goes out before started_ is set, so sizes the procedure gives the window during Init do
  // not come back as size events. The tab stops follow last, when it has chosen its radio buttons;
  // this also covers groups in which none is checked.
  deliver({zeti::DialogEvent::Init});
  started_ = true;
  radio_tab_stops();
}

// The group is exclusive for the user's clicks and arrow keys only: the procedure
// checks and clears each button by itself (an exclusive group would refuse to clear
// its checked button, and clear the others behind the procedure's back).
void QtDialog::set_radio(QRadioButton* r, bool on) {
  QButtonGroup* g = r->group();
  if (g) g->setExclusive(false);
  r->setChecked(on);
  if (g) g->setExclusive(true);
  // Clearing a button leaves the tab stops alone; they move when the next one is checked.
  if (on) radio_tab_stops();
}

// Tab reaches a group at its checked button, or its first.
void QtDialog::radio_tab_stops() {
  // The other buttons keep click focus, so the mouse still reaches them while Tab passes them by.
  for (QButtonGroup* g : radio_groups_) {
    const QList<QAbstractButton*> buttons = g->buttons();
    QAbstractButton* stop = g->checkedButton() ? g->checkedButton() : buttons.value(0);
    for (QAbstractButton* b : buttons)
      b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

// The default action is here: a click on OK or Cancel that the procedure does not handle ends the
// dialog with that number as the result. A procedure that wants to keep the dialog open must
// return true. If it has called end() itself, the second call does nothing.
void QtDialog::deliver(const zeti::DialogEvent& event) {
  if (ended_ || !proc_) return;
  const bool handled = proc_(*this, event);
  if (!handled && event.kind == zeti::DialogEvent::Command &&
      (event.item == zeti::kIdOk || event.item == zeti::kIdCancel) &&
      event.notification == zeti::kNotifyClicked)
    end(event.item);
}

// Unlike deliver(), this has no default action and returns the procedure's answer, so the list can
// handle a key that was not taken.
bool QtDialog::deliver_key(const zeti::DialogEvent& event) {
  return !ended_ && proc_ && proc_(*this, event);
}

void QtDialog::resized(const QSize& pixels) {
  if (!started_) return;
  // The state is compared along with the size, because minimising may leave the size as it was.
  const int state = dialog_->isMinimized()   ? zeti::kSizeMinimized
                    : dialog_->isMaximized() ? zeti::kSizeMaximized
                                             : zeti::kSizeRestored;
  // Showing the window is no size change.
  if (state == size_state_ && pixels == size_) return;
  size_state_ = state;
  size_ = pixels;
  zeti::DialogEvent e{zeti::DialogEvent::Size};
  e.notification = state;
  // Pixels go back to dialog units, rounded: 175 pixels at 1.75 a unit are 100.
  e.cx = static_cast<int>(pixels.width() / unit_x_ + 0.5);
  e.cy = static_cast<int>(pixels.height() / unit_y_ + 0.5);
  deliver(e);
}

void QtDialog::moved(const QPoint& pixels) {
  // Only moves of the shown window: its first placement is no move of the user's.
  if (!started_ || ended_ || !dialog_->isVisible()) return;
  zeti::DialogEvent e{zeti::DialogEvent::Move};
  e.x = static_cast<int>(pixels.x() / unit_x_ + 0.5);
  e.y = static_cast<int>(pixels.y() / unit_y_ + 0.5);
  deliver(e);
}

// The picture takes the place of the button's whole face. Items that are not owner-drawn ignore
// the call.
void QtDialog::set_item_bitmap(int item, const zeti::ResourceFile& file, int number) {
  Item* i = find(item);
  if (!i) return;
  if (auto* b = qobject_cast<OwnerButton*>(i->widget))
    b->set_picture(resource_bitmap(file, number));
}

// The procedure is asked twice. If it does not handle Close, it gets a click on Cancel, and if it
// leaves that too, deliver() ends the dialog. Handling either of them is enough to keep the window
// open.
bool QtDialog::close_requested() {
  if (ended_) return true;
  if (proc_ && proc_(*this, {zeti::DialogEvent::Close})) return true;
  deliver({zeti::DialogEvent::Command, zeti::kIdCancel, zeti::kNotifyClicked});
  return true;
}

// An item without a widget is treated like an unknown number, so callers that get a pointer may
// use its widget without a further check.
QtDialog::Item* QtDialog::find(int item) {
  auto it = items_.find(item);
  return it == items_.end() || !it->second.widget ? nullptr : &it->second;
}
const QtDialog::Item* QtDialog::find(int item) const {
  auto it = items_.find(item);
  return it == items_.end() || !it->second.widget ? nullptr : &it->second;
}

bool QtDialog::has_item(int item) const {
  return items_.count(item) != 0;
}
uint8_t QtDialog::item_class(int item) const {
  auto it = items_.find(item);
  return it == items_.end() ? 0 : it->second.spec.class_code;
}
// This is the stored style. set_check_state() keeps its checked bit current, but enable() and
// show() change the widget alone, so the disabled and visible bits stay as they were.
uint32_t QtDialog::item_style(int item) const {
  auto it = items_.find(item);
  return it == items_.end() ? 0 : it->second.spec.style;
}

// Owner-drawn buttons take their look from the new style. Other widgets keep the form they were
// made with, and the state returned by check_state() does not follow the checked bit set here.
void QtDialog::set_item_style(int item, uint32_t style) {
  Item* i = find(item);
  if (!i) return;
  i->spec.style = style;
  if (auto* b = qobject_cast<OwnerButton*>(i->widget)) b->set_style_bits(style);
  i->widget->update();
}

std::string QtDialog::item_text(int item) const {
  const Item* i = find(item);
  if (!i) return "";
  // Fields the user can type into are read from the widget. For the rest the stored bytes are
  // returned, since the widget's text may have lost its '&' marks, and an owner-drawn button is
  // given its caption as bytes, not as widget text.
  if (auto* e = qobject_cast<QLineEdit*>(i->widget)) return to_cp1252(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(i->widget)) return to_cp1252(e->toPlainText());
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) return to_cp1252(c->currentText());
  return i->spec.text;
}

void QtDialog::set_item_text_raw(int item, std::string_view text) {
  Item* i = find(item);
  if (!i) return;
  i->spec.text = std::string(text);
  const QString t = from_cp1252(text);
  QWidget* w = i->widget;
  // The owner-drawn button must be tested first: it is a QAbstractButton as well, and setText()
  // would not reach the caption it paints from.
  if (auto* o = qobject_cast<OwnerButton*>(w))
    o->set_caption_bytes(i->spec.text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(static_text(text));
  else if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(static_text(text));
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setText(t);
  else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
    e->setPlainText(t);
  else if (auto* c = qobject_cast<QComboBox*>(w))
    c->setEditText(t);
}

int QtDialog::check_state(int item) const {
  const Item* i = find(item);
  return i ? i->check : 0;
}

// Keeps three things in step: the stored state, the checked bit of the style and the widget. State
// 2 (partly checked) sets the bit as 1 does, so the style alone cannot tell them apart;
// check_state() can.
void QtDialog::set_check_state(int item, int state) {
  Item* i = find(item);
  if (!i) return;
  i->check = state;
  i->spec.style = state ? i->spec.style | zeti::kCheckedBit : i->spec.style & ~zeti::kCheckedBit;
  if (auto* c = qobject_cast<QCheckBox*>(i->widget))
    c->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
  else if (auto* r = qobject_cast<QRadioButton*>(i->widget))
    set_radio(r, state != 0);
  else if (auto* o = qobject_cast<OwnerButton*>(i->widget))
    o->set_style_bits(i->spec.style);
}

bool QtDialog::enabled(int item) const {
  const Item* i = find(item);
  return i && i->widget->isEnabled();
}
void QtDialog::enable(int item, bool on) {
  if (Item* i = find(item)) i->widget->setEnabled(on);
}
bool QtDialog::visible(int item) const {
  const Item* i = find(item);
  // isHidden() asks about the item itself. isVisible() would be false for every item while the
  // dialog is not on the screen.
  return i && !i->widget->isHidden();
}
void QtDialog::show(int item, bool on) {
  if (Item* i = find(item)) i->widget->setVisible(on);
}

// Taken from the stored description in dialog units, so no rounding from pixels creeps in. For a
// drop-down combo box the height is that of the template, not of the closed line.
zeti::ItemRect QtDialog::item_rect(int item) const {
  auto it = items_.find(item);
  if (it == items_.end()) return {};
  const zeti::DialogItem& s = it->second.spec;
  return {s.x, s.y, s.cx, s.cy};
}

void QtDialog::move_item(int item, const zeti::ItemRect& r) {
  Item* i = find(item);
  if (!i) return;
  // The fields are 16 bits wide, so the coordinates have to fit. They are stored as given, and
  // item_rect() returns the same numbers.
  i->spec.x = static_cast<int16_t>(r.x);
  i->spec.y = static_cast<int16_t>(r.y);
  i->spec.cx = static_cast<int16_t>(r.cx);
  i->spec.cy = static_cast<int16_t>(r.cy);
  i->widget->setGeometry(to_pixels(r.x, r.y, r.cx, r.cy));
}

void QtDialog::redraw(int item) {
  if (Item* i = find(item)) i->widget->update();
}

int QtDialog::focused_item() const {
  QWidget* f = dialog_->focusWidget();
  // The negative keys build() gives to items without a number are reported as 0.
  for (const auto& [id, item] : items_)
    if (item.widget == f) return id > 0 ? id : 0;
  return 0;
}

void QtDialog::focus(int item) {
  if (Item* i = find(item)) i->widget->setFocus();
}

void QtDialog::list_clear(int item) {
  Item* i = find(item);
  if (!i) return;
  if (auto* l = qobject_cast<QListWidget*>(i->widget)) l->clear();
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) c->clear();
}

int QtDialog::list_add(int item, std::string_view text) {
  return list_insert(item, -1, text);
}

int QtDialog::list_insert(int item, int index, std::string_view text) {
  Item* i = find(item);
  if (!i) return -1;
  const QString t = from_cp1252(text);
  if (auto* l = qobject_cast<QListWidget*>(i->widget)) {
    // Adding an entry may change the current row, and the procedure must not take that for a
    // choice by the user.
    QSignalBlocker block(l);
    auto* entry = new QListWidgetItem(t);
    l->insertItem(index < 0 ? l->count() : index, entry);
    // A sorted list chooses the place itself: "B" added to "A" and "C" lands in row 1, whatever
    // index was asked for.
    return l->row(entry);
  }
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) {
    QSignalBlocker block(c);
    const int at = index < 0 ? c->count() : index;
    // An entry added selects nothing and leaves the field's text as it was.
    const bool none = c->currentIndex() < 0;
    // Qt makes the first entry of an empty combo box the current one and copies it into the field.
    // The text is saved here and written back last, since setting the index to -1 clears it.
    const QString text = c->currentText();
    c->insertItem(at, t);
    if (none) {
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(text);
    }
    return at;
  }
  return -1;
}

void QtDialog::list_delete(int item, int index) {
  Item* i = find(item);
  if (!i) return;
  // takeItem() hands the entry to the caller, who has to delete it. For a row that does not exist
  // it returns null, and deleting null does nothing.
  if (auto* l = qobject_cast<QListWidget*>(i->widget)) delete l->takeItem(index);
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) c->removeItem(index);
}

int QtDialog::list_count(int item) const {
  const Item* i = find(item);
  if (!i) return 0;
  if (auto* l = qobject_cast<QListWidget*>(i->widget)) return l->count();
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) return c->count();
  return 0;
}

std::string QtDialog::list_text(int item, int index) const {
  const Item* i = find(item);
  if (!i) return "";
  // A row out of range has no entry and gives an empty text; a combo box does the same by itself.
  if (auto* l = qobject_cast<QListWidget*>(i->widget))
    return l->item(index) ? to_cp1252(l->item(index)->text()) : "";
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) return to_cp1252(c->itemText(index));
  return "";
}

int QtDialog::list_selection(int item) const {
  const Item* i = find(item);
  if (!i) return -1;
  if (auto* l = qobject_cast<QListWidget*>(i->widget)) return l->currentRow();
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) return c->currentIndex();
  return -1;
}

// The signals are blocked, so a choice made by the procedure is not reported back to it. An index
// of -1 leaves nothing current, which list_selection() then returns.
void QtDialog::list_select(int item, int index) {
  Item* i = find(item);
  if (!i) return;
  if (auto* l = qobject_cast<QListWidget*>(i->widget)) {
    QSignalBlocker block(l);
    l->setCurrentRow(index);
  }
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) {
    QSignalBlocker block(c);
    c->setCurrentIndex(index);
  }
}

// An edit control, or the edit field of a combo box that has one.
QLineEdit* QtDialog::line_edit(int item) const {
  // A multi-line edit gives null here, so the three edit methods below leave it alone.
  const Item* i = find(item);
  if (!i) return nullptr;
  if (auto* c = qobject_cast<QComboBox*>(i->widget)) return c->lineEdit();
  return qobject_cast<QLineEdit*>(i->widget);
}

void QtDialog::edit_limit(int item, int max_chars) {
  // Zero or less restores 32767, the limit a QLineEdit starts with. Text already longer than a new
  // limit is cut.
  if (QLineEdit* e = line_edit(item)) e->setMaxLength(max_chars > 0 ? max_chars : 32767);
}

void QtDialog::edit_select(int item, int start, int end) {
  if (QLineEdit* e = line_edit(item)) {
    const int n = static_cast<int>(e->text().size());
    // The start is clamped first because it is the lower bound for the end. In a text of 5
    // characters, 2 and -1 select the last three; 4 and 2 give an empty selection at 4.
    start = std::clamp(start, 0, n);
    end = end < 0 ? n : std::clamp(end, start, n);
    e->setSelection(start, end - start);
  }
}

void QtDialog::edit_replace_selection(int item, std::string_view text) {
  // With nothing selected the text goes in at the cursor.
  if (QLineEdit* e = line_edit(item)) e->insert(from_cp1252(text));
}

void QtDialog::set_scroll(int item, int min, int max, int pos) {
  Item* i = find(item);
  if (!i) return;
  if (auto* b = qobject_cast<QScrollBar*>(i->widget)) {
    // The range comes before the value, because Qt clips the value to the range in force: moving
    // from 0..100 to 0..200 with position 150 would otherwise stop at 100. A maximum below the
    // minimum is raised to it.
    b->setRange(min, std::max(min, max));
    b->setValue(pos);
  }
}

std::string QtDialog::caption() const {
  return to_cp1252(dialog_->windowTitle());
}
void QtDialog::set_caption(std::string_view text) {
  dialog_->setWindowTitle(from_cp1252(text));
}

bool QtDialog::minimized() const {
  return dialog_->isMinimized();
}

// The window manager shows the window's icon for the minimised window.
void QtDialog::set_icon(int icon) {
  if (!pictures_) return;
  const QImage image = resource_icon(*pictures_, icon);
  // A missing icon leaves the present one in place.
  if (!image.isNull()) dialog_->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

zeti::ItemRect QtDialog::rect() const {
  // geometry() leaves out the window's frame and title bar. Fractions of a unit are cut off here,
  // not rounded.
  const QRect g = dialog_->geometry();
  return {static_cast<int>(g.x() / unit_x_), static_cast<int>(g.y() / unit_y_),
          static_cast<int>(g.width() / unit_x_), static_cast<int>(g.height() / unit_y_)};
}

void QtDialog::send_command(int item, int notification) {
  // Takes the same way as a user's action and returns after the procedure has run. An unhandled
  // click on OK or Cancel sent like this therefore ends the dialog.
  deliver({zeti::DialogEvent::Command, item, notification});
}

void QtDialog::end(int result) {
  if (ended_) return;
  // Set before Destroy goes out, so a call of end() from within the procedure returns at once and
  // events caused by closing are dropped. Destroy is passed to the procedure directly because
  // deliver() refuses events from here on.
  ended_ = true;
  result_ = result;
  if (proc_) proc_(*this, {zeti::DialogEvent::Destroy});
  // done() also ends the modal loop and hands over the result. A modeless window is just hidden
  // and remains until this object is destroyed.
  if (modal_)
    dialog_->done(result);
  else
    dialog_->hide();
}

}  // namespace zeti_qt
