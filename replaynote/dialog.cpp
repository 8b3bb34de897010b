#include "replaynote/dialog.h"

#include <errno.h>

#include <filesystem>
#include <vector>

#include "replaynote/text.h"

NoteEditor gNote;

namespace {

// The template's font, "ＭＳ ゴシック" 9 point: 12 pixels at 96 dots an inch.
// fontconfig maps no Windows face names, so the game's gothic serves.
const char kFontFamily[] = "IPAGothic";
const i32 kFontPixels = 12;

const i32 kDialogWidth = 171, kDialogHeight = 207;  // dialog units

enum ControlKind { KIND_BUTTON, KIND_STATIC, KIND_GROUP, KIND_ENTRY, KIND_TEXT };

struct ControlTemplate {
  i32 id;
  ControlKind kind;
  const char* caption;
  bool tabStop;
  bool readOnly;
  i32 x, y, width, height;
};

// Template order, which is also the tab order.
const ControlTemplate kControls[] = {
    {IDC_UPDATE, KIND_BUTTON, "更新", true, false, 109, 189, 50, 14},
    {IDC_CLOSE, KIND_BUTTON, "閉じる", true, false, 57, 189, 50, 14},
    {IDC_COMMENT_LABEL, KIND_STATIC, "コメント", false, false, 17, 110, 91, 9},
    {IDC_PATH_LABEL, KIND_STATIC, "ファイル名（フルパス）", false, false, 8, 7, 107, 9},
    {IDC_INFO_FRAME, KIND_GROUP, "ファイル情報", false, false, 5, 36, 159, 148},
    {IDC_PATH, KIND_ENTRY, "", true, true, 7, 18, 121, 12},
    {IDC_INFO_LABEL, KIND_STATIC, "基本情報(固定情報)", false, false, 15, 49, 141, 10},
    {IDC_OPEN, KIND_BUTTON, "開く", true, false, 131, 17, 30, 14},
    {IDC_COMMENT, KIND_TEXT, "", true, false, 15, 120, 135, 55},
    {IDC_INFO, KIND_TEXT, "", true, true, 15, 60, 135, 47},
};
const size_t kControlCount = sizeof kControls / sizeof kControls[0];

const char kTitle[] = "VoM リプレイエディタ ver 1.0";

// Controls keep the template's sizes: the theme's minimum sizes and paddings
// would make them larger.
const char kCss[] =
    "#replaynote, #replaynote * { font-family: \"IPAGothic\"; font-size: 12px; }\n"
    "#replaynote button { min-height: 0; min-width: 0; padding: 0 2px; }\n"
    "#replaynote entry { min-height: 0; padding: 0 2px; }\n";

GtkWidget* gControls[kControlCount];
GtkCssProvider* gCss;

GtkTextBuffer* TextBufferOf(i32 id) { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(EditorControl(id))); }

std::string TextOf(i32 id) {
  GtkTextBuffer* buffer = TextBufferOf(id);
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  std::string out = text;
  g_free(text);
  return out;
}

void SetTextOf(i32 id, const std::string& utf8) {
  gtk_text_buffer_set_text(TextBufferOf(id), utf8.c_str(), static_cast<gint>(utf8.size()));
}

// Windows' dialog base units: the average width of the 52 Latin letters,
// rounded, and the font's height.
void MeasureBaseUnits(GtkWidget* window) {
  PangoLayout* layout = gtk_widget_create_pango_layout(window, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFontFamily);
  pango_font_description_set_absolute_size(font, kFontPixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  gint width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  // The font's line height: a layout's rounds ascent and descent apart and
  // comes out a pixel taller than the character cell.
  PangoFontMetrics* metrics = pango_context_get_metrics(pango_layout_get_context(layout), font, nullptr);
  height = PANGO_PIXELS(pango_font_metrics_get_height(metrics));
  pango_font_metrics_unref(metrics);
  pango_font_description_free(font);
  g_object_unref(layout);
  gNote.baseUnitX = (width / 26 + 1) / 2;
  gNote.baseUnitY = height;
}

// MulDiv's rounding, as the dialog manager converts.
i32 ToPixels(i32 units, i32 base, i32 divisor) { return (units * base * 2 + divisor) / (divisor * 2); }

void ShowMessage(const std::string& text, GtkMessageType type) {
  gNote.lastMessage = text;
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(gNote.window),
                                          static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL |
                                                                      GTK_DIALOG_DESTROY_WITH_PARENT),
                                          type, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), kTitle);
  g_signal_connect(box, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(box);
}

// The system's reason, in the window's language.
std::string ErrorText(int number) {
  switch (number) {
    case EACCES:
    case EPERM: return "書き込みが許可されていません";
    case EROFS: return "読み出し専用のファイルシステムです";
    case ENOENT:
    case ENOTDIR: return "ファイルかフォルダーがありません";
    case EISDIR: return "フォルダーです";
    case ENOSPC:
    case EDQUOT: return "ディスクに空きがありません";
    case ETXTBSY:
    case EBUSY: return "使用中です";
    case EIO: return "入出力エラーです";
    case ENAMETOOLONG: return "名前が長すぎます";
    case ELOOP: return "シンボリックリンクが多すぎます";
    default: return "エラー番号 " + std::to_string(number);
  }
}

std::string SaveFailureText(const NoteSaveError& error) {
  const std::string reason = error.error != 0 ? "（" + ErrorText(error.error) + "）" : "";
  if (error.failure == NOTE_SAVE_FIELD_UNSURE) {
    return "保存できませんでした。コメント欄が書きかけになっているかもしれません。\n書き込めませんでした" + reason +
           "。";
  }
  std::string why;
  switch (error.failure) {
    case NOTE_SAVE_NOT_WRITABLE: why = "このファイルには書き込めません" + reason + "。"; break;
    case NOTE_SAVE_NOT_A_FILE: why = "普通のファイルではないので書き込みません。"; break;
    case NOTE_SAVE_SHORTER: why = "ファイルが開いたときより短くなっているので書き込みません。"; break;
    case NOTE_SAVE_NO_FILE: why = "ファイルがありません。"; break;
    default: why = "書き込めませんでした" + reason + "。"; break;
  }
  return "保存できませんでした。ファイルは元のままです。\n" + why;
}

void ShowReplayInfo() {
  const ReplayHeader& h = gNote.record.replay.header;
  SetTextOf(IDC_INFO, Cp932ToUtf8(BuildReplayInfo(h)));
  const std::string comment = ReplayComment(h);
  gNote.shownComment = Cp932ToUtf8(ExpandLineBreaks(comment.data(), comment.size()));
  SetTextOf(IDC_COMMENT, gNote.shownComment);
  gchar* shown = g_filename_display_name(gNote.currentPath.c_str());
  gtk_entry_set_text(GTK_ENTRY(EditorControl(IDC_PATH)), shown);
  g_free(shown);
  gNote.loaded = true;
}

void RequestClose() {
  gNote.closeRequested = true;
  if (gtk_main_level() > 0) gtk_main_quit();
}

gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer) {
  RequestClose();
  return TRUE;
}

// The update button is the default: Enter presses it anywhere but in the
// comment box, where it starts a new line, and on a button, which Enter
// presses itself.
gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer) {
  const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                     event->keyval == GDK_KEY_ISO_Enter;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  if (!enter || focus == EditorControl(IDC_COMMENT) || GTK_IS_BUTTON(focus)) {
    return FALSE;
  }
  gtk_button_clicked(GTK_BUTTON(EditorControl(IDC_UPDATE)));
  return TRUE;
}

void OnDragDataReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint, gpointer) {
  gchar** uris = gtk_selection_data_get_uris(data);
  if (uris == nullptr) return;
  // Only the first dropped file counts.
  if (uris[0] != nullptr) {
    gchar* path = g_filename_from_uri(uris[0], nullptr, nullptr);
    if (path != nullptr) {
      OpenReplayPath(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
}

// The chooser's location entry completes a typed path as it is typed: keys
// that come faster than the folders load leave GTK completing against the
// list it has just dropped (Gtk-CRITICAL ... gtk_tree_model_get_iter_first)
// and putting in text that was not typed, and keys that come while its list
// of matches pops up are lost. It completes on Tab only.
void KeepCompletionOnTab(GtkEntryCompletion* completion, GParamSpec*, gpointer) {
  if (gtk_entry_completion_get_inline_completion(completion)) {
    gtk_entry_completion_set_inline_completion(completion, FALSE);
  }
  if (gtk_entry_completion_get_popup_completion(completion)) {
    gtk_entry_completion_set_popup_completion(completion, FALSE);
  }
}

// The location entry is made when first wanted and takes the focus then.
void OnChooserFocus(GtkWindow*, GtkWidget* focus, gpointer) {
  GtkEntryCompletion* completion = focus != nullptr && GTK_IS_ENTRY(focus) ? gtk_entry_get_completion(GTK_ENTRY(focus))
                                                                           : nullptr;
  if (completion == nullptr || g_object_get_data(G_OBJECT(completion), "replaynote-tab-only") != nullptr) return;
  g_object_set_data(G_OBJECT(completion), "replaynote-tab-only", GINT_TO_POINTER(1));
  g_signal_connect(completion, "notify::inline-completion", G_CALLBACK(KeepCompletionOnTab), nullptr);
  g_signal_connect(completion, "notify::popup-completion", G_CALLBACK(KeepCompletionOnTab), nullptr);
  KeepCompletionOnTab(completion, nullptr, nullptr);
}

// The chooser sizes itself by its font (or its last size) whatever the
// screen: kept within the work area of the owner's monitor, with room for
// a frame.
void FitChooser(GtkWidget* chooser, GtkWindow* owner) {
  GdkDisplay* display = gtk_widget_get_display(chooser);
  GdkWindow* ownerWindow = owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
  GdkMonitor* monitor = ownerWindow != nullptr ? gdk_display_get_monitor_at_window(display, ownerWindow)
                                               : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  GdkGeometry limit = {};
  limit.max_width = area.width * 9 / 10;
  limit.max_height = area.height * 9 / 10;
  gtk_window_set_geometry_hints(GTK_WINDOW(chooser), nullptr, &limit, GDK_HINT_MAX_SIZE);
}

bool ChooseReplayFile(GtkWindow* owner, std::string* outPath) {
  GtkWidget* chooser = gtk_file_chooser_dialog_new("開く", owner, GTK_FILE_CHOOSER_ACTION_OPEN, "キャンセル",
                                                   GTK_RESPONSE_CANCEL, "開く", GTK_RESPONSE_ACCEPT, nullptr);
  // A replay is a replay in any case of its suffix (UPPER.RPL).
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, "データ (*.rpl)");
  gtk_file_filter_add_pattern(filter, "*.[rR][pP][lL]");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
  g_signal_connect(chooser, "set-focus", G_CALLBACK(OnChooserFocus), nullptr);
  FitChooser(chooser, owner);
  if (!gNote.programFolder.empty()) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), gNote.programFolder.c_str());
  }
  bool chosen = false;
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (name != nullptr) {
      *outPath = name;
      chosen = true;
      g_free(name);
    }
  }
  gtk_widget_destroy(chooser);
  return chosen;
}

void OnUpdateClicked(GtkButton*, gpointer) { UpdateReplay(); }
void OnCloseClicked(GtkButton*, gpointer) { RequestClose(); }
void OnOpenClicked(GtkButton*, gpointer) {
  std::string path;
  if (ChooseReplayFile(GTK_WINDOW(gNote.window), &path)) {
    OpenReplayPath(path.c_str());
  }
}

// Full hinting, which X sessions without a settings daemon get, thins the
// font's underscore to nothing at this size ("a_b" reads "a b"): the edit
// boxes hint lightly, the font and its metrics unchanged.
void HintLightly(GtkWidget* box) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  gtk_widget_set_font_options(box, options);
  cairo_font_options_destroy(options);
}

GtkWidget* MakeControl(const ControlTemplate& c) {
  switch (c.kind) {
    case KIND_BUTTON: return gtk_button_new_with_label(c.caption);
    case KIND_STATIC: {
      GtkWidget* label = gtk_label_new(c.caption);
      gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
      gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
      return label;
    }
    case KIND_GROUP: return gtk_frame_new(c.caption);
    case KIND_ENTRY: {
      GtkWidget* entry = gtk_entry_new();
      gtk_editable_set_editable(GTK_EDITABLE(entry), !c.readOnly);
      gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
      gtk_entry_set_has_frame(GTK_ENTRY(entry), TRUE);
      HintLightly(entry);
      return entry;
    }
    case KIND_TEXT: {
      GtkWidget* view = gtk_text_view_new();
      gtk_text_view_set_editable(GTK_TEXT_VIEW(view), !c.readOnly);
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
      gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), 2);
      gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), 2);
      // Tab moves the focus on, as in a dialog's edit box.
      gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(view), FALSE);
      HintLightly(view);
      // A multi-line edit box: a border, no scroll bars, scrolled by the
      // caret. Its width is the template's: what cannot wrap (a run of tabs)
      // scrolls instead of widening the box and the window.
      GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
      gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
      gtk_container_add(GTK_CONTAINER(scroll), view);
      return view;
    }
  }
  return nullptr;
}

// The dialog's rectangle centred on the screen's, truncating.
void CenterOnDesktop(GtkWidget* window) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle desktop = {0, 0, 0, 0};
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &desktop);
  GtkRequisition size;
  gtk_widget_get_preferred_size(window, nullptr, &size);
  gtk_window_move(GTK_WINDOW(window), (desktop.x + desktop.width - size.width) / 2,
                  (desktop.y + desktop.height - size.height) / 2);
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace

GtkWidget* EditorControl(i32 id) {
  for (size_t i = 0; i < kControlCount; ++i) {
    if (kControls[i].id == id) return gControls[i];
  }
  return nullptr;
}

void OnInitEditorDialog() {
  gNote = NoteEditor{};
  gNote.programFolder = ProgramFolder();

  if (gCss == nullptr) {
    gCss = gtk_css_provider_new();
    gtk_css_provider_load_from_data(gCss, kCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(gCss),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gNote.window = window;
  gtk_widget_set_name(window, "replaynote");
  gtk_window_set_title(GTK_WINDOW(window), kTitle);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  MeasureBaseUnits(window);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, ToPixels(kDialogWidth, gNote.baseUnitX, 4),
                              ToPixels(kDialogHeight, gNote.baseUnitY, 8));
  gtk_container_add(GTK_CONTAINER(window), fixed);

  GList* focusChain = nullptr;
  for (size_t i = 0; i < kControlCount; ++i) {
    const ControlTemplate& c = kControls[i];
    GtkWidget* control = MakeControl(c);
    gControls[i] = control;
    // A text box sits in its scrolled window: place that.
    GtkWidget* placed = c.kind == KIND_TEXT ? gtk_widget_get_parent(control) : control;
    gtk_widget_set_size_request(placed, ToPixels(c.width, gNote.baseUnitX, 4), ToPixels(c.height, gNote.baseUnitY, 8));
    gtk_fixed_put(GTK_FIXED(fixed), placed, ToPixels(c.x, gNote.baseUnitX, 4), ToPixels(c.y, gNote.baseUnitY, 8));
    gtk_widget_set_can_focus(control, c.tabStop);
    if (c.tabStop) focusChain = g_list_append(focusChain, placed);
    // Files dropped on a box go to the window: the boxes would take them as text.
    if (c.kind == KIND_TEXT || c.kind == KIND_ENTRY) gtk_drag_dest_unset(control);
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed), focusChain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(focusChain);

  GtkWidget* update = EditorControl(IDC_UPDATE);
  gtk_widget_set_can_default(update, TRUE);
  gtk_window_set_default(GTK_WINDOW(window), update);
  g_signal_connect(update, "clicked", G_CALLBACK(OnUpdateClicked), nullptr);
  g_signal_connect(EditorControl(IDC_CLOSE), "clicked", G_CALLBACK(OnCloseClicked), nullptr);
  g_signal_connect(EditorControl(IDC_OPEN), "clicked", G_CALLBACK(OnOpenClicked), nullptr);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDeleteEvent), nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);

  static const GtkTargetEntry kUriTarget = {const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_dest_set(window, GTK_DEST_DEFAULT_ALL, &kUriTarget, 1, GDK_ACTION_COPY);
  g_signal_connect(window, "drag-data-received", G_CALLBACK(OnDragDataReceived), nullptr);

  gtk_widget_show_all(fixed);
  CenterOnDesktop(window);
  gtk_widget_show(window);
  gtk_widget_grab_focus(update);
}

void DestroyEditorDialog() {
  // A text view being destroyed makes itself a new buffer and sets its drop
  // targets for it: give it a drop site again to take them.
  for (i32 id : {IDC_INFO, IDC_COMMENT}) {
    if (GtkWidget* view = EditorControl(id)) gtk_drag_dest_set(view, GtkDestDefaults(0), nullptr, 0, GdkDragAction(0));
  }
  if (gNote.window != nullptr) gtk_widget_destroy(gNote.window);
  for (GtkWidget*& c : gControls) c = nullptr;
  gNote = NoteEditor{};
}

void OpenReplayPath(const char* path) {
  NoteRecord read;
  const NoteLoadResult result = LoadReplay(path, &read);
  if (result == NOTE_LOAD_NOT_REPLAY) {
    gchar* shown = g_filename_display_name(path);
    ShowMessage(std::string("リプレイファイルではないので開きません。\n") + shown, GTK_MESSAGE_WARNING);
    g_free(shown);
  }
  if (result != NOTE_LOAD_OK) {
    return;
  }
  gNote.record = std::move(read);
  gNote.currentPath = path;
  ShowReplayInfo();
}

void UpdateReplay() {
  if (!gNote.loaded) {
    return;
  }
  NoteRecord next = gNote.record;
  bool cut = false, replaced = false;
  const std::string text = TextOf(IDC_COMMENT);
  // An untouched box keeps the stored bytes: not every code page 932 text
  // survives the trip through UTF-8 unchanged.
  if (text != gNote.shownComment) {
    const std::string stripped = StripCarriageReturns(text.data(), text.size());
    cut = PutReplayComment(&next.replay.header, Utf8ToCp932(stripped, &replaced));
  }
  NoteSaveError error{};
  if (!SaveReplay(gNote.currentPath.c_str(), next, &error)) {
    ShowMessage(SaveFailureText(error), GTK_MESSAGE_ERROR);
    return;
  }
  gNote.record = std::move(next);
  ShowReplayInfo();
  std::string notice;
  if (replaced) notice += "Shift-JIS にない文字は「？」にして保存しました。\n";
  if (cut) notice += "コメントが長すぎるので、1023 バイトまでで切って保存しました。\n";
  if (!notice.empty()) {
    notice.pop_back();
    ShowMessage(notice, GTK_MESSAGE_INFO);
  }
}
