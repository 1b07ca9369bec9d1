#pragma once

#include "platform/component/TForm.h"

class QFrame;

namespace rowquill {

class ShellNamespace;
class TButton;
class TFolderView;

// The initial-folder dialog: the shell's folder tree over OK and Cancel, the two buttons kept
// centred however the dialog is sized.
class TfDirList : public TForm {
    Q_OBJECT
public:
    // `ns` is the namespace the tree shows (the user's own when none); `parent` the window the
    // dialog is centred on.
    TfDirList(QObject* owner, QWidget* parent = nullptr, ShellNamespace* ns = nullptr);

    QFrame* Panel1 = nullptr;
    TButton* BitBtn1 = nullptr;
    TButton* BitBtn2 = nullptr;
    QFrame* Panel3 = nullptr;
    TFolderView* FolderView1 = nullptr;

    void FormResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace rowquill
