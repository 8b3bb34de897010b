// replaynote: opens a replay file, shows its fixed information and rewrites
// its comment. The command line is not read.
#include <gtk/gtk.h>

#include <cstdio>

#include "replaynote/dialog.h"

int main() {
  if (!gtk_init_check(nullptr, nullptr)) {
    fprintf(stderr, "replaynote: ディスプレイを開けません。\n");
    return 1;
  }
  OnInitEditorDialog();
  gtk_main();
  return 0;
}
