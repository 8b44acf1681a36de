// A push button drawn from one picture per state, with its trimmed, centred text.
#include "ui/image_button.h"

#include <windowsx.h>

#include "ui/form.h"

namespace ui {

std::string TrimText(const std::string& text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

ImageButton::ImageButton(Container& parent, std::string name)
    : WindowedControl(parent, std::move(name), "TsuiImageButton", WS_TABSTOP) {}

void ImageButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Invalidate();
}

void ImageButton::SetPicture(ButtonState state, Picture picture) {
  pictures_[Index(state)] = std::move(picture);
  const Picture& normal = pictures_[Index(ButtonState::kNormal)];
  if (state == ButtonState::kNormal && auto_size_ && !normal.Empty()) {
    SetBounds(Left(), Top(), normal.Width(), normal.Height());
  }
  Invalidate();
}

void ImageButton::SetStretch(bool on) {
  stretch_ = on;
  Invalidate();
}

ButtonState ImageButton::State() const {
  if (!Enabled()) return ButtonState::kDisabled;
  if ((mouse_down_ && mouse_inside_) || key_down_) return ButtonState::kPressed;
  if (hover_) return ButtonState::kMouseOver;
  return ButtonState::kNormal;
}

const Picture& ImageButton::ShownPicture() const {
  const Picture& p = pictures_[Index(State())];
  return p.Empty() ? pictures_[Index(ButtonState::kNormal)] : p;
}

void ImageButton::Click() {
  if (OnClick) {
    NotifyEvent handler = OnClick;  // the handler may replace the event
    handler(*this);
  }
}

void ImageButton::SetHover(bool on) {
  if (hover_ == on) return;
  hover_ = on;
  if (on) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&track);
  }
  Invalidate();
}

void ImageButton::EndMousePress() {
  mouse_down_ = false;
  mouse_inside_ = false;
  if (GetCapture() == Handle()) ReleaseCapture();
}

void ImageButton::PaintButton(HDC target) {
  RECT all{0, 0, Width(), Height()};
  PaintBuffer buffer(target, all, Buffered());
  HDC dc = buffer.Dc();
  const Picture& picture = ShownPicture();
  if (picture.Empty() || (!stretch_ && (picture.Width() < Width() || picture.Height() < Height()))) {
    FillSolid(dc, all, OwnerForm().BackgroundColor());
  }
  if (stretch_) {
    picture.DrawStretched(dc, all);
  } else {
    picture.Draw(dc, 0, 0, Width(), Height());
  }
  const std::string text = TrimText(caption_);
  if (!text.empty()) {
    Selection font(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(CurrentFont().color));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

LRESULT ImageButton::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PaintDc paint(Handle());
      PaintButton(paint.get());
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintButton(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_MOUSEMOVE: {
      SetHover(true);
      if (mouse_down_) {
        const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        const RECT all{0, 0, Width(), Height()};
        const bool inside = PtInRect(&all, pt) != 0;
        if (inside != mouse_inside_) {
          mouse_inside_ = inside;
          Invalidate();
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      SetHover(false);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ::SetFocus(Handle());
      mouse_down_ = true;
      mouse_inside_ = true;
      SetCapture(Handle());
      Invalidate();
      return 0;
    case WM_LBUTTONUP: {
      const bool click = mouse_down_ && mouse_inside_;
      EndMousePress();
      Invalidate();
      if (click) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (mouse_down_ && reinterpret_cast<HWND>(lp) != Handle()) {
        mouse_down_ = false;
        mouse_inside_ = false;
        Invalidate();
      }
      return 0;
    case WM_KEYDOWN:
      if ((wp == VK_SPACE || wp == VK_RETURN) && !key_down_) {
        key_down_ = wp;
        Invalidate();
        return 0;
      }
      if (wp == key_down_) return 0;  // held: the press goes on
      break;
    case WM_KEYUP:
      if (key_down_ && wp == key_down_) {
        key_down_ = 0;
        Invalidate();
        Click();
        return 0;
      }
      break;
    case WM_KILLFOCUS:
      if (key_down_) {
        key_down_ = 0;  // a press the focus left is no click
        Invalidate();
      }
      break;
    case WM_ENABLE:
      if (!wp) {
        key_down_ = 0;
        EndMousePress();
      }
      Invalidate();
      break;
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    default:
      break;
  }
  return WindowedControl::OnMessage(msg, wp, lp);
}

}  // namespace ui
