// The editor's dialog layer on GTK 3: one window laid out from the dialog
// template, opens by the file chooser or a drop, writes the comment on update.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "core/types.h"
#include "replaynote/record.h"

// Control ids of the template; EditorControl gives their widgets.
enum EditorControlId : i32 {
  IDC_UPDATE = 10001,
  IDC_CLOSE = 10002,
  IDC_COMMENT_LABEL = 10003,
  IDC_PATH_LABEL = 10004,
  IDC_INFO_FRAME = 10005,
  IDC_INFO_LABEL = 10006,
  IDC_PATH = 10008,
  IDC_OPEN = 10009,
  IDC_COMMENT = 10012,
  IDC_INFO = 10013,
};

// The editor state, one for the whole run.
struct NoteEditor {
  GtkWidget* window;
  bool loaded;                // the update button works only once a replay is shown
  std::string programFolder;  // where the file chooser starts
  std::string currentPath;
  NoteRecord record;
  std::string shownComment;  // the comment box's text as last filled, UTF-8
  std::string lastMessage;   // the text of the last message shown to the user
  bool closeRequested;       // the close button or the close box was used
  i32 baseUnitX, baseUnitY;  // the font's average character width and height, pixels
};
extern NoteEditor gNote;

// Builds the window, centres it on the screen and shows it. Needs gtk_init.
void OnInitEditorDialog();
// Destroys the window and forgets every state (tests open many in one run).
void DestroyEditorDialog();

GtkWidget* EditorControl(i32 id);

// The open step of a drop and of the file chooser: a readable replay replaces
// the record and the boxes; anything else changes nothing.
void OpenReplayPath(const char* path);
// The update button: while a replay is shown, the comment box into the
// record, the record into the file, and the record shown again.
void UpdateReplay();
