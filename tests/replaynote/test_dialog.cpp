// The comment editor's window in this process, on an X server of its own:
// layout, drops, update, keys.
// Test labels: long window
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "replaynote/dialog.h"
#include "replaynote/text.h"
#include "tests/replaynote_files.h"
#include "tests/x_server.h"
// Last: X11 names like None clash with GoogleTest's.
#include <gdk/gdkx.h>

namespace fs = std::filesystem;
using notefiles::ReadBytes;
using notefiles::ReplayImage;
using notefiles::WithComment;
using notefiles::WriteBytes;

namespace {

class XEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    server_ = xtest::StartXvfb();
    ASSERT_FALSE(server_.display.empty()) << "Xvfb did not start";
    xtest::UseDisplay(server_.display);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  }
  void TearDown() override { xtest::StopXvfb(&server_); }

 private:
  xtest::XServer server_;
};
::testing::Environment* const gXEnvironment = ::testing::AddGlobalTestEnvironment(new XEnvironment);

std::string TextOf(i32 id) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(EditorControl(id)));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  std::string out = text;
  g_free(text);
  return out;
}

void SetComment(const std::string& utf8) {
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(EditorControl(IDC_COMMENT))), utf8.c_str(), -1);
}

std::string PathBox() { return gtk_entry_get_text(GTK_ENTRY(EditorControl(IDC_PATH))); }

// The widget the template's rectangle sizes: a text box's scrolled window.
GtkWidget* Placed(i32 id) {
  GtkWidget* w = EditorControl(id);
  return GTK_IS_TEXT_VIEW(w) ? gtk_widget_get_parent(w) : w;
}

// The screen point at fx, fy of a widget's width and height.
void ScreenPoint(GtkWidget* widget, double fx, double fy, int* x, int* y) {
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int wx = 0, wy = 0;
  gtk_widget_translate_coordinates(widget, top, 0, 0, &wx, &wy);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  *x = ox + wx + static_cast<int>(a.width * fx);
  *y = oy + wy + static_cast<int>(a.height * fy);
}

std::vector<GtkWidget*> MessageBoxes() {
  std::vector<GtkWidget*> out;
  GList* tops = gtk_window_list_toplevels();
  for (GList* l = tops; l != nullptr; l = l->next) {
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
      out.push_back(GTK_WIDGET(l->data));
    }
  }
  g_list_free(tops);
  return out;
}

void CloseMessages() {
  for (GtkWidget* box : MessageBoxes()) gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  xtest::Pump(50);
}

// What the test's drag source offers.
gchar** gDragUris;

void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  gtk_selection_data_set_uris(data, gDragUris);
}

class NoteDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("replaynote-dialog-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    OnInitEditorDialog();
    ASSERT_TRUE(xtest::PumpUntil([] { return gtk_widget_get_mapped(gNote.window) != 0; }, 5000));
    xtest::Pump(100);
  }
  void TearDown() override {
    CloseMessages();
    if (source_ != nullptr) gtk_widget_destroy(source_);
    g_strfreev(gDragUris);
    gDragUris = nullptr;
    DestroyEditorDialog();
    xtest::Pump(50);
    fs::remove_all(dir_);
  }

  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir_ / name).string();
    WriteBytes(path, bytes);
    return path;
  }

  // Drags the files from a window of this process onto the point fx, fy of
  // target, pointer and button moved through the X server as a user would.
  void DropFiles(const std::vector<std::string>& paths, GtkWidget* target, double fx = 0.5, double fy = 0.5) {
    if (source_ == nullptr) {
      source_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
      gtk_window_move(GTK_WINDOW(source_), 20, 20);
      GtkWidget* box = gtk_event_box_new();
      gtk_container_add(GTK_CONTAINER(box), gtk_label_new("files"));
      gtk_widget_set_size_request(box, 120, 60);
      gtk_container_add(GTK_CONTAINER(source_), box);
      static const GtkTargetEntry kUris = {const_cast<gchar*>("text/uri-list"), 0, 0};
      gtk_drag_source_set(box, GDK_BUTTON1_MASK, &kUris, 1, GDK_ACTION_COPY);
      g_signal_connect(box, "drag-data-get", G_CALLBACK(OnDragDataGet), nullptr);
      sourceBox_ = box;
      gtk_widget_show_all(source_);
      ASSERT_TRUE(xtest::PumpUntil([this] { return gtk_widget_get_mapped(source_) != 0; }, 5000));
      xtest::Pump(100);
    }
    g_strfreev(gDragUris);
    gDragUris = g_new0(gchar*, paths.size() + 1);
    for (size_t i = 0; i < paths.size(); ++i) gDragUris[i] = g_filename_to_uri(paths[i].c_str(), nullptr, nullptr);
    int sx, sy, tx, ty;
    ScreenPoint(sourceBox_, 0.5, 0.5, &sx, &sy);
    ScreenPoint(target, fx, fy, &tx, &ty);
    const std::string to = std::to_string(tx) + " " + std::to_string(ty);
    ASSERT_TRUE(xtest::Xdo("mousemove " + std::to_string(sx) + " " + std::to_string(sy) +
                           " mousedown 1 sleep 0.1 "
                           "mousemove " +
                           std::to_string(sx + 30) + " " + std::to_string(sy + 30) + " sleep 0.1 " + "mousemove " +
                           std::to_string(tx - 4) + " " + std::to_string(ty - 4) + " sleep 0.2 " + "mousemove " + to +
                           " sleep 0.4 mouseup 1"));
    xtest::Pump(300);
  }

  // Real key presses to the editor window, the focus on widget.
  void PressKey(GtkWidget* widget, const char* key) {
    gtk_widget_grab_focus(widget);
    xtest::Pump(50);
    const unsigned long xid = GDK_WINDOW_XID(gtk_widget_get_window(gNote.window));
    int x, y;
    ScreenPoint(gNote.window, 0.5, 0.03, &x, &y);
    ASSERT_TRUE(xtest::Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " windowfocus --sync " +
                           std::to_string(xid) + " key " + key));
    xtest::Pump(100);
  }

  fs::path dir_;
  GtkWidget* source_ = nullptr;
  GtkWidget* sourceBox_ = nullptr;
};

const char kShownInfo[] =
    "Velkyra of MIRELA(Velkyra ver1.0) \r\nMatch:ミレラ(w) vs トーヴァ \r\nMode :Arcade (HARD)\r\n"
    "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05";

}  // namespace

// The template's rectangles in pixels: x by the average character width over
// 4, y by the font height over 8, rounded as the dialog manager does.
TEST_F(NoteDialog, WindowFollowsTheTemplate) {
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(gNote.window)), "VoM リプレイエディタ ver 1.0");
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(gNote.window)));
  // IPAGothic at 12 pixels: 6-pixel Latin letters, 12-pixel lines.
  EXPECT_EQ(gNote.baseUnitX, 6);
  EXPECT_EQ(gNote.baseUnitY, 12);
  auto px = [](int units, int base, int div) { return (units * base * 2 + div) / (div * 2); };
  struct Rect {
    i32 id;
    const char* caption;
    int x, y, w, h;
  };
  const Rect rects[] = {
      {IDC_UPDATE, "更新", 109, 189, 50, 14},
      {IDC_CLOSE, "閉じる", 57, 189, 50, 14},
      {IDC_COMMENT_LABEL, "コメント", 17, 110, 91, 9},
      {IDC_PATH_LABEL, "ファイル名（フルパス）", 8, 7, 107, 9},
      {IDC_INFO_FRAME, "ファイル情報", 5, 36, 159, 148},
      {IDC_PATH, nullptr, 7, 18, 121, 12},
      {IDC_INFO_LABEL, "基本情報(固定情報)", 15, 49, 141, 10},
      {IDC_OPEN, "開く", 131, 17, 30, 14},
      {IDC_COMMENT, nullptr, 15, 120, 135, 55},
      {IDC_INFO, nullptr, 15, 60, 135, 47},
  };
  for (const Rect& r : rects) {
    GtkWidget* w = Placed(r.id);
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(w, gNote.window, 0, 0, &x, &y);
    EXPECT_EQ(x, px(r.x, 6, 4)) << r.id;
    EXPECT_EQ(y, px(r.y, 12, 8)) << r.id;
    EXPECT_EQ(a.width, px(r.w, 6, 4)) << r.id;
    EXPECT_EQ(a.height, px(r.h, 12, 8)) << r.id;
    if (r.caption == nullptr) continue;
    GtkWidget* c = EditorControl(r.id);
    const char* text = GTK_IS_BUTTON(c)  ? gtk_button_get_label(GTK_BUTTON(c))
                       : GTK_IS_FRAME(c) ? gtk_frame_get_label(GTK_FRAME(c))
                                         : gtk_label_get_text(GTK_LABEL(c));
    EXPECT_STREQ(text, r.caption) << r.id;
  }
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(EditorControl(IDC_INFO))));
  EXPECT_TRUE(gtk_text_view_get_editable(GTK_TEXT_VIEW(EditorControl(IDC_COMMENT))));
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(EditorControl(IDC_PATH))));
  EXPECT_TRUE(gtk_widget_has_default(EditorControl(IDC_UPDATE)));
  // Tab goes through the tab stops in template order.
  GList* chain = nullptr;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  ASSERT_TRUE(gtk_container_get_focus_chain(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(gNote.window))), &chain));
  G_GNUC_END_IGNORE_DEPRECATIONS
  std::vector<GtkWidget*> stops;
  for (GList* l = chain; l != nullptr; l = l->next) stops.push_back(GTK_WIDGET(l->data));
  g_list_free(chain);
  const std::vector<GtkWidget*> order = {Placed(IDC_UPDATE), Placed(IDC_CLOSE),   Placed(IDC_PATH),
                                         Placed(IDC_OPEN),   Placed(IDC_COMMENT), Placed(IDC_INFO)};
  EXPECT_EQ(stops, order);
  // 257 x 311 pixels, centred on the 1280 x 1024 screen, truncating.
  int width = 0, height = 0, x = 0, y = 0;
  gtk_window_get_size(GTK_WINDOW(gNote.window), &width, &height);
  EXPECT_EQ(width, 257);
  EXPECT_EQ(height, 311);
  gdk_window_get_origin(gtk_widget_get_window(gNote.window), &x, &y);
  EXPECT_EQ(x, (1280 - 257) / 2);
  EXPECT_EQ(y, (1024 - 311) / 2);
  // Empty boxes, and an update before any open does nothing.
  EXPECT_EQ(TextOf(IDC_INFO), "");
  EXPECT_EQ(TextOf(IDC_COMMENT), "");
  EXPECT_EQ(PathBox(), "");
  SetComment("typed before any file");
  gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_UPDATE)));
  EXPECT_FALSE(gNote.loaded);
  EXPECT_TRUE(MessageBoxes().empty());
}

// A drop anywhere on the window, every control included, opens the first
// dropped file; the rest are ignored.
TEST_F(NoteDialog, DropOnAnyControlOpensTheFirstFile) {
  const std::vector<uint8_t> image = ReplayImage(5);
  const std::string a = File("a.rpl", image), b = File("b.rpl", ReplayImage(9));

  DropFiles({a, b}, EditorControl(IDC_COMMENT));
  ASSERT_TRUE(xtest::PumpUntil([&] { return gNote.currentPath == a; }, 3000)) << "drop on the comment box";
  EXPECT_TRUE(gNote.loaded);
  EXPECT_EQ(TextOf(IDC_COMMENT), "ここにコメントが入ります。") << "the file opened, no text dropped";
  EXPECT_EQ(TextOf(IDC_INFO), kShownInfo);
  EXPECT_EQ(PathBox(), a);
  EXPECT_EQ(gNote.record.replay.words[0].size(), 5u);
  EXPECT_EQ(ReadBytes(a), image) << "opening writes nothing";

  struct Target {
    i32 id;
    double fx, fy;
  };
  const Target targets[] = {
      {IDC_INFO, 0.5, 0.5}, {IDC_PATH, 0.5, 0.5},          {IDC_UPDATE, 0.5, 0.5},
      {IDC_OPEN, 0.5, 0.5}, {IDC_COMMENT_LABEL, 0.2, 0.5}, {IDC_INFO_FRAME, 0.01, 0.5},  // on the group box's edge
  };
  bool toB = true;
  for (const Target& t : targets) {
    const std::string& first = toB ? b : a;
    DropFiles({first, toB ? a : b}, Placed(t.id), t.fx, t.fy);
    EXPECT_TRUE(xtest::PumpUntil([&] { return gNote.currentPath == first; }, 3000)) << "drop on " << t.id;
    EXPECT_EQ(PathBox(), first) << t.id;
    toB = !toB;
  }
  EXPECT_TRUE(MessageBoxes().empty());
}

// Anything but a replay is refused with a message and left as it is; a
// file that cannot be read changes nothing either.
TEST_F(NoteDialog, DroppedNonReplayIsRefused) {
  const std::vector<uint8_t> image = ReplayImage(2);
  const std::string a = File("a.rpl", image);
  OpenReplayPath(a.c_str());
  ASSERT_TRUE(gNote.loaded);
  SetComment("an edit not yet saved");

  std::vector<uint8_t> otherFormat = ReplayImage(2);
  notefiles::PutI32(otherFormat, 0, 1);
  const std::vector<uint8_t> text(4000, 'x');
  const std::vector<uint8_t> shortFile(image.begin(), image.begin() + 1000);
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
    bool message;
  };
  const Case cases[] = {
      {"notes.txt", &text, true},
      {"other.rpl", &otherFormat, true},
      {"short.rpl", &shortFile, true},
      {"missing.rpl", nullptr, false},
  };
  for (const Case& c : cases) {
    const std::string path = c.bytes != nullptr ? File(c.name, *c.bytes) : (dir_ / c.name).string();
    DropFiles({path}, EditorControl(IDC_COMMENT));
    if (c.message) {
      ASSERT_TRUE(xtest::PumpUntil([] { return !MessageBoxes().empty(); }, 3000)) << c.name;
      EXPECT_NE(gNote.lastMessage.find("リプレイファイルではない"), std::string::npos) << c.name;
      EXPECT_NE(gNote.lastMessage.find(c.name), std::string::npos) << c.name;
      CloseMessages();
    } else {
      xtest::Pump(300);
      EXPECT_TRUE(MessageBoxes().empty()) << c.name;
    }
    if (c.bytes != nullptr) {
      EXPECT_EQ(ReadBytes(path), *c.bytes) << c.name;
    }
    EXPECT_EQ(gNote.currentPath, a) << c.name;
    EXPECT_EQ(PathBox(), a) << c.name;
    EXPECT_EQ(TextOf(IDC_INFO), kShownInfo) << c.name;
    EXPECT_EQ(TextOf(IDC_COMMENT), "an edit not yet saved") << c.name;
  }
  // The replay that stayed open is still the one an update writes.
  gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_UPDATE)));
  EXPECT_EQ(ReadBytes(a), WithComment(image, "an edit not yet saved"));
}

// The comment box's text goes into the comment field, LF line breaks, code
// page 932; nothing else of the file changes.
TEST_F(NoteDialog, UpdateWritesTheComment) {
  const std::vector<uint8_t> image = ReplayImage(40);
  const std::string a = File("a.rpl", image);
  OpenReplayPath(a.c_str());
  ASSERT_TRUE(gNote.loaded);
  GtkButton* update = GTK_BUTTON(EditorControl(IDC_UPDATE));

  struct Case {
    const char* typed;
    std::string stored;  // code page 932
    const char* shownAfter;
  };
  const Case cases[] = {
      {"abc", "abc", "abc"},
      {"一行目\n二行目\n三行目", Utf8ToCp932("一行目\n二行目\n三行目", nullptr), "一行目\r\n二行目\r\n三行目"},
      {"①～", "\x87\x40\x81\x60", "①～"},
      {"", "", ""},
  };
  // The bytes after the new zero keep what earlier, longer comments left.
  std::vector<uint8_t> expected = image;
  for (const Case& c : cases) {
    SetComment(c.typed);
    gtk_button_clicked(update);
    expected = WithComment(expected, c.stored);
    EXPECT_EQ(ReadBytes(a), expected) << c.typed;
    EXPECT_EQ(TextOf(IDC_COMMENT), c.shownAfter) << c.typed;
    EXPECT_TRUE(MessageBoxes().empty()) << c.typed;
  }

  // Too long: cut between characters at 1023 bytes, and the user is told.
  std::string longText = std::string(1022, 'x') + "あいう";
  SetComment(longText);
  gtk_button_clicked(update);
  expected = WithComment(expected, std::string(1022, 'x'));
  EXPECT_EQ(ReadBytes(a), expected);
  EXPECT_EQ(TextOf(IDC_COMMENT), std::string(1022, 'x'));
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_NE(gNote.lastMessage.find("1023"), std::string::npos);
  CloseMessages();

  // A character the code page lacks is stored as "？", with a message.
  SetComment("smile \xF0\x9F\x98\x80");
  gtk_button_clicked(update);
  EXPECT_EQ(ReadBytes(a), WithComment(expected, "smile \x81\x48"));
  EXPECT_EQ(MessageBoxes().size(), 1u);
  CloseMessages();
}

// Opening and updating without an edit writes the file back as it was, even
// where the comment has no zero or holds bytes UTF-8 cannot carry back.
TEST_F(NoteDialog, UpdateWithoutEditKeepsTheComment) {
  std::string lines;
  while (lines.size() + 4 <= 1023) lines += "\x82\xa0\x82\xa2\n";  // many short lines
  std::vector<uint8_t> multiLine = WithComment(ReplayImage(3), lines);
  std::vector<uint8_t> noZero = ReplayImage(3);
  memset(&noZero[68], 'z', 1024);
  std::vector<uint8_t> twins = WithComment(ReplayImage(3), "\x87\x90\xed\x40");  // NEC and IBM twins
  std::vector<uint8_t> damaged = WithComment(ReplayImage(3), "ok\x82");
  struct Case {
    const char* what;
    std::vector<uint8_t>* image;
  };
  for (const Case& c : {Case{"many lines", &multiLine}, Case{"no zero", &noZero}, Case{"twin codes", &twins},
                        Case{"a cut character", &damaged}}) {
    const std::string path = File("k.rpl", *c.image);
    OpenReplayPath(path.c_str());
    ASSERT_TRUE(gNote.loaded) << c.what;
    gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_UPDATE)));
    EXPECT_EQ(ReadBytes(path), *c.image) << c.what;
    EXPECT_TRUE(MessageBoxes().empty()) << c.what;
  }
  // The multi-line comment is longer than 1023 bytes as shown; an edit that
  // keeps it under the limit as stored keeps it whole.
  const std::string path = File("m.rpl", multiLine);
  OpenReplayPath(path.c_str());
  const std::string shown = TextOf(IDC_COMMENT);
  EXPECT_GT(shown.size(), 1023u);
  SetComment(shown.substr(0, shown.size() - 1));
  gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_UPDATE)));
  EXPECT_EQ(ReadBytes(path), WithComment(multiLine, lines.substr(0, lines.size() - 1)));
  EXPECT_TRUE(MessageBoxes().empty());
}

// A save that fails says so, leaves the file and does not show the record as
// saved: the edit stays in the box for another try.
TEST_F(NoteDialog, FailedSaveIsReported) {
  fs::create_directories(dir_ / "sub");
  const std::vector<uint8_t> image = ReplayImage(2);
  const std::string path = File("sub/a.rpl", image);
  OpenReplayPath(path.c_str());
  ASSERT_TRUE(gNote.loaded);
  // The file's folder taken away and a folder put where the file was.
  fs::remove_all(dir_ / "sub");
  fs::create_directories(dir_ / "sub" / "a.rpl" / "x");
  SetComment("not saved");
  gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_UPDATE)));
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_NE(gNote.lastMessage.find("保存できませんでした"), std::string::npos);
  // In the window's language, the system's reason included.
  EXPECT_EQ(gNote.lastMessage,
            "保存できませんでした。ファイルは元のままです。\nこのファイルには書き込めません（フォルダーです）。");
  EXPECT_EQ(TextOf(IDC_COMMENT), "not saved");
  EXPECT_EQ(ReplayComment(gNote.record.replay.header), notefiles::DefaultComment());
  EXPECT_TRUE(fs::is_directory(dir_ / "sub" / "a.rpl" / "x"));
}

// Enter outside the comment box and the buttons presses update; inside the
// comment box it starts a new line. Escape does nothing.
TEST_F(NoteDialog, EnterAndEscape) {
  const std::vector<uint8_t> image = ReplayImage(2);
  const std::string a = File("a.rpl", image);
  OpenReplayPath(a.c_str());
  ASSERT_TRUE(gNote.loaded);
  GtkWidget* comment = EditorControl(IDC_COMMENT);
  SetComment("first");
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(comment));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  gtk_text_buffer_place_cursor(buffer, &end);
  PressKey(comment, "Return");
  EXPECT_EQ(TextOf(IDC_COMMENT), "first\n");
  EXPECT_EQ(ReadBytes(a), image) << "Enter in the comment box saves nothing";
  PressKey(comment, "Escape");
  PressKey(EditorControl(IDC_PATH), "Escape");
  PressKey(EditorControl(IDC_CLOSE), "Escape");
  EXPECT_TRUE(gtk_widget_get_visible(gNote.window));
  EXPECT_FALSE(gNote.closeRequested);
  EXPECT_EQ(ReadBytes(a), image);
  EXPECT_EQ(TextOf(IDC_COMMENT), "first\n");

  for (i32 id : {IDC_PATH, IDC_INFO}) {
    SetComment("by Enter " + std::to_string(id));
    PressKey(EditorControl(id), "Return");
    EXPECT_EQ(ReadBytes(a), WithComment(image, "by Enter " + std::to_string(id))) << id;
  }
  EXPECT_FALSE(gNote.closeRequested);
}

namespace {

// The file chooser answered from within its own loop: cancelled as soon as
// it shows, and counted.
int gChoosersSeen;

gboolean CancelChooser(gpointer) {
  GList* tops = gtk_window_list_toplevels();
  for (GList* l = tops; l != nullptr; l = l->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) {
      ++gChoosersSeen;
      gtk_dialog_response(GTK_DIALOG(l->data), GTK_RESPONSE_CANCEL);
    }
  }
  g_list_free(tops);
  return G_SOURCE_CONTINUE;
}

}  // namespace

// Enter on a button presses that button, as in a dialog: 開く opens the
// chooser, 更新 saves, 閉じる closes without saving.
TEST_F(NoteDialog, EnterPressesTheFocusedButton) {
  const std::vector<uint8_t> image = ReplayImage(2);
  const std::string a = File("a.rpl", image);
  OpenReplayPath(a.c_str());
  ASSERT_TRUE(gNote.loaded);
  SetComment("typed");

  gChoosersSeen = 0;
  const guint timer = g_timeout_add(50, CancelChooser, nullptr);
  PressKey(EditorControl(IDC_OPEN), "Return");
  xtest::PumpUntil([] { return gChoosersSeen > 0; }, 3000);
  g_source_remove(timer);
  EXPECT_EQ(gChoosersSeen, 1) << "Enter on 開く";
  EXPECT_EQ(ReadBytes(a), image) << "Enter on 開く";
  EXPECT_EQ(TextOf(IDC_COMMENT), "typed");

  PressKey(EditorControl(IDC_UPDATE), "Return");
  EXPECT_EQ(ReadBytes(a), WithComment(image, "typed")) << "Enter on 更新";
  EXPECT_FALSE(gNote.closeRequested);

  SetComment("not saved");
  PressKey(EditorControl(IDC_CLOSE), "Return");
  EXPECT_TRUE(gNote.closeRequested) << "Enter on 閉じる";
  EXPECT_EQ(ReadBytes(a), WithComment(image, "typed")) << "Enter on 閉じる";
}

// Tab leaves the comment box for the next control, as in a dialog's edit
// box, and puts nothing into the text; Shift+Tab goes back.
TEST_F(NoteDialog, TabMovesTheFocusOutOfTheCommentBox) {
  const std::string a = File("a.rpl", ReplayImage(2));
  OpenReplayPath(a.c_str());
  GtkWidget* comment = EditorControl(IDC_COMMENT);
  SetComment("abc");
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(comment));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  gtk_text_buffer_place_cursor(buffer, &end);
  struct Case {
    const char* key;
    i32 next;
  };
  for (const Case& c : {Case{"Tab", IDC_INFO}, Case{"shift+Tab", IDC_OPEN}}) {
    PressKey(comment, c.key);
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(gNote.window)), EditorControl(c.next)) << c.key;
    EXPECT_EQ(TextOf(IDC_COMMENT), "abc") << c.key;
  }
}

// Whatever the boxes hold, tabs or a line far longer than a box is wide,
// stays inside them: the window and every control keep the template's size.
TEST_F(NoteDialog, BoxesKeepTheWindowsSize) {
  std::vector<GtkAllocation> before;
  for (i32 id : {IDC_COMMENT, IDC_INFO, IDC_PATH, IDC_INFO_FRAME, IDC_UPDATE}) {
    GtkAllocation a;
    gtk_widget_get_allocation(Placed(id), &a);
    before.push_back(a);
  }
  auto check = [&](const std::string& what) {
    xtest::Pump(300);
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(gNote.window), &width, &height);
    EXPECT_EQ(width, 257) << what;
    EXPECT_EQ(height, 311) << what;
    GdkWindow* w = gtk_widget_get_window(gNote.window);
    EXPECT_EQ(gdk_window_get_width(w), 257) << what;
    EXPECT_EQ(gdk_window_get_height(w), 311) << what;
    size_t k = 0;
    for (i32 id : {IDC_COMMENT, IDC_INFO, IDC_PATH, IDC_INFO_FRAME, IDC_UPDATE}) {
      GtkAllocation a;
      gtk_widget_get_allocation(Placed(id), &a);
      EXPECT_TRUE(a.x == before[k].x && a.y == before[k].y && a.width == before[k].width &&
                  a.height == before[k].height)
          << what << ", control " << id << ": " << a.width << "x" << a.height;
      ++k;
    }
  };
  // As stored in replays: a comment of tabs, a full-length line, a version
  // text of tabs.
  std::vector<uint8_t> versionTabs = ReplayImage(1);
  memset(&versionTabs[4], '\t', 19);
  struct Stored {
    const char* what;
    std::vector<uint8_t> image;
  };
  const Stored stored[] = {
      {"eight tabs", WithComment(ReplayImage(1), std::string(8, '\t'))},
      {"tabs between words", WithComment(ReplayImage(1), "a\tb\tc\td\te\tf\tg\th\ti")},
      {"a 1023-byte line", WithComment(ReplayImage(1), std::string(1023, 'x'))},
      {"a version text of tabs", versionTabs},
  };
  for (const Stored& c : stored) {
    OpenReplayPath(File("s.rpl", c.image).c_str());
    ASSERT_TRUE(gNote.loaded) << c.what;
    check(c.what);
  }
  // As typed or pasted.
  for (const std::string& text : {std::string(5000, 'x'), std::string(8, '\t'), std::string(200, '\t') + "x"}) {
    SetComment(text);
    check("typed, " + std::to_string(text.size()) + " characters");
  }
  std::string kana;
  for (int i = 0; i < 5000; ++i) kana += "あ";
  SetComment(kana);
  check("5000 kana");
  // A long path in the path box.
  fs::create_directories(dir_ / std::string(200, 'p'));
  OpenReplayPath(File(std::string(200, 'p') + "/" + std::string(200, 'q') + ".rpl", ReplayImage(1)).c_str());
  check("a long path");
}

namespace {

// The boxes' pixels, as the X server holds them.
std::vector<guchar> BoxPixels(i32 id) {
  GtkWidget* box = Placed(id);
  GtkAllocation a;
  gtk_widget_get_allocation(box, &a);
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(box, gNote.window, 0, 0, &x, &y);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(gNote.window), x, y, a.width, a.height);
  if (shot == nullptr) return {};
  const guchar* p = gdk_pixbuf_read_pixels(shot);
  std::vector<guchar> out(p, p + gdk_pixbuf_get_byte_length(shot));
  g_object_unref(shot);
  return out;
}

}  // namespace

// An underscore shows in every box at the template's font and size: "a_b"
// does not look like "a b".
TEST_F(NoteDialog, UnderscoresShow) {
  gtk_widget_grab_focus(EditorControl(IDC_UPDATE));
  auto put = [](i32 id, const char* text) {
    GtkWidget* w = EditorControl(id);
    if (GTK_IS_ENTRY(w)) {
      gtk_entry_set_text(GTK_ENTRY(w), text);
    } else {
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(w)), text, -1);
    }
    xtest::Pump(200);
  };
  for (i32 id : {IDC_PATH, IDC_COMMENT, IDC_INFO}) {
    put(id, "a b\nc d");
    const std::vector<guchar> spaced = BoxPixels(id);
    ASSERT_FALSE(spaced.empty()) << id;
    put(id, "a b\nc d");
    EXPECT_EQ(BoxPixels(id), spaced) << id << ": the same text, the same pixels";
    put(id, "a_b\nc d");
    EXPECT_NE(BoxPixels(id), spaced) << id << ": the underscore on the first line";
    put(id, "a b\nc_d");
    EXPECT_NE(BoxPixels(id), spaced) << id << ": the underscore on the last line";
  }
}

namespace {

// What the chooser's filter lets through, read from the chooser itself.
struct FilterProbe {
  int seen = 0;
  std::vector<std::pair<std::string, bool>> names;
};
FilterProbe gProbe;

gboolean ProbeChooser(gpointer) {
  GList* tops = gtk_window_list_toplevels();
  for (GList* l = tops; l != nullptr; l = l->next) {
    if (!GTK_IS_FILE_CHOOSER_DIALOG(l->data) || !gtk_widget_get_mapped(GTK_WIDGET(l->data))) continue;
    ++gProbe.seen;
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(l->data));
    for (auto& [name, passes] : gProbe.names) {
      GtkFileFilterInfo info = {};
      info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
      info.display_name = name.c_str();
      passes = filter != nullptr && gtk_file_filter_filter(filter, &info);
    }
    gtk_dialog_response(GTK_DIALOG(l->data), GTK_RESPONSE_CANCEL);
  }
  g_list_free(tops);
  return G_SOURCE_CONTINUE;
}

}  // namespace

// The chooser's replay filter takes the suffix in any case.
TEST_F(NoteDialog, ChooserFilterTakesAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"velky000.rpl", true},      {"UPPER.RPL", true},  {"Mixed.Rpl", true}, {".rpl", true},
      {"velky000.rpl.tmp", false}, {"notes.txt", false}, {"rpl", false},      {"a.rp", false},
  };
  gProbe = FilterProbe{};
  for (const auto& c : cases) gProbe.names.emplace_back(c.first, !c.second);
  const guint timer = g_timeout_add(50, ProbeChooser, nullptr);
  gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_OPEN)));
  g_source_remove(timer);
  ASSERT_EQ(gProbe.seen, 1);
  for (size_t i = 0; i < gProbe.names.size(); ++i) {
    EXPECT_EQ(gProbe.names[i].second, cases[i].second) << cases[i].first;
  }
  EXPECT_FALSE(gNote.loaded) << "a cancelled chooser opens nothing";
}

// The close button and the close box end the program; nothing is saved.
TEST_F(NoteDialog, CloseButtonAndCloseBoxEndTheProgram) {
  const std::vector<uint8_t> image = ReplayImage(2);
  const std::string a = File("a.rpl", image);
  OpenReplayPath(a.c_str());
  SetComment("lost");
  gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_CLOSE)));
  EXPECT_TRUE(gNote.closeRequested);
  gNote.closeRequested = false;
  gtk_window_close(GTK_WINDOW(gNote.window));
  xtest::Pump(100);
  EXPECT_TRUE(gNote.closeRequested);
  EXPECT_EQ(ReadBytes(a), image);
}
