#pragma once
// The stored layout of the update window, TFRMKORVAUPDATE.
#include "ui/layout.h"

const ui::FormLayout& KorvaUpdateLayout();
