#pragma once
// The stored layout of the update window, TFRMKORVAUPDATE.
#include "ui/layout.h"

class TfrmKorvaUpdate;

const ui::FormLayout<TfrmKorvaUpdate>& KorvaUpdateLayout();
