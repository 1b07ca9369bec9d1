#pragma once

// The shell context menu and drag source of the shell views.
#include "widgets/shellviews/TContextMenuEx.h"
#include "widgets/shellviews/TDropSourceEx.h"
#include "widgets/shellviews/TDropSourceObject.h"
