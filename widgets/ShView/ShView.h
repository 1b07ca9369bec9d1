#pragma once

// The shell views: the folder tree, the file list and the folder combo.
#include "widgets/ShView/TComboView.h"
#include "widgets/ShView/TFileView.h"
#include "widgets/ShView/TFolderView.h"
