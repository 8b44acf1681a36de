#pragma once
// Resource numbers of the update window's pictures and icon (art.rc).
#define ART_BG_OFFER 101
#define ART_BG_DOWNLOAD 102
#define ART_SPLIT 103
#define ART_UPDATE_NORMAL 111
#define ART_UPDATE_OVER 112
#define ART_UPDATE_DOWN 113
#define ART_STOP_NORMAL 121
#define ART_STOP_OVER 122
#define ART_STOP_DOWN 123
#define ART_CANCEL_NORMAL 131
#define ART_CANCEL_OVER 132
#define ART_CANCEL_DOWN 133
#define ART_CANCEL_DISABLED 134
#define ART_CLOSE_NORMAL 141
#define ART_CLOSE_OVER 142
#define ART_CLOSE_DOWN 143
#define ART_PROGRESS_FILL 151
#define ART_ICON 161
