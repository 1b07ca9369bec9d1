#pragma once

// The shell views: the folder tree, the file list and the folder combo.
#include "widgets/shellviews/TComboView.h"
#include "widgets/shellviews/TFileView.h"
#include "widgets/shellviews/TFolderView.h"
