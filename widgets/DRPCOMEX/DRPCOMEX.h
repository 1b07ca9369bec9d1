#pragma once

// The shell context menu and drag source of the shell views.
#include "widgets/DRPCOMEX/TContextMenuEx.h"
#include "widgets/DRPCOMEX/TDropSourceEx.h"
#include "widgets/DRPCOMEX/TDropSourceObject.h"
