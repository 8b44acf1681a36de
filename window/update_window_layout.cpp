// The update window's stored layout, TFRMKORVAUPDATE: its components, in creation order.
// Among pictures and labels also the drawing order, a later one on top.
// Positions and sizes are pixels; texts marked "replaced" are overwritten
// when the window is shown.
#include "window/update_window_layout.h"

#include <string>

#include "win/text.h"
#include "window/art/art.h"
#include "window/update_window.h"

namespace {

using ui::Row;
using F = TfrmKorvaUpdate;

constexpr ui::Color kBlack = ui::kBlack;
constexpr ui::Color kWhite = ui::kWhite;
constexpr ui::Color kWindowText = ui::kWindowText;

// Stored in Chinese; in the code page of the process they are made from.
const std::string& StoredCaption() {  // "software update" (replaced)
  static const std::string text = win::WideToAnsi(u"\u8F6F\u4EF6\u66F4\u65B0");
  return text;
}
const std::string& StoredDownloadTip() {  // "downloading files, please wait" (replaced)
  static const std::string text =
      win::WideToAnsi(u"\u6B63\u5728\u4E0B\u8F7D\u6587\u4EF6\uFF0C\u8BF7\u7A0D\u5019...");
  return text;
}

ui::FormParams WindowParams() {
  ui::FormParams p;
  p.class_name = "TfrmKorvaUpdate";
  p.caption = StoredCaption().c_str();
  p.client_width = 420;
  p.client_height = 262;
  p.border = ui::BorderStyle::kNone;  // borderless: the client is the whole window
  p.left = 0;                         // a borderless window's default place; FormShow moves it
  p.top = 0;
  p.color = ui::kButtonFace;
  p.font = ui::FontSpec{"Tahoma", -11, kWindowText, 0};
  p.icon = ART_ICON;
  return p;
}

}  // namespace

const ui::FormLayout<F>& KorvaUpdateLayout() {
  static const ui::LayoutRow<F> rows[] = {
      Row("Image2", &F::Image2).Bounds(0, 0, 380, 200).Hidden()
          .Picture(ART_BG_DOWNLOAD).AutoSize().OnMouseDown(&F::Image1MouseDown),
      Row("Image1", &F::Image1).Bounds(0, 0, 420, 262)
          .Picture(ART_BG_OFFER).AutoSize().OnMouseDown(&F::Image1MouseDown),
      Row("lblDes", &F::lblDes).Bounds(30, 102, 360, 65)
          .Text("New version (1.0.1) found.Please use the latest version.")  // replaced
          .Font("Tahoma", -14, kBlack).WordWrapCentred().Transparent(),
      Row("lblTitle", &F::lblTitle).Bounds(16, 8, 163, 17)
          .Text("Korva Studio Update")  // replaced
          .Font("Tahoma", -14, kWhite).AutoSize().Transparent().OnMouseDown(&F::Image1MouseDown),
      // The separator picture is wider than the control: drawn from its left
      // edge and cut at the control's right edge.
      Row("imgSplit1", &F::imgSplit1).Bounds(30, 75, 360, 4).Picture(ART_SPLIT),
      Row("lblNewVersion", &F::lblNewVersion).Bounds(30, 47, 79, 17)
          .Text("New version:")  // replaced
          .Font("Tahoma", -14, kBlack).AutoSize().Transparent(),
      Row("lblOldVersion", &F::lblOldVersion).Bounds(219, 47, 73, 17)
          .Text("Old version:")  // replaced
          .Font("Tahoma", -14, kBlack).AutoSize().Transparent(),
      Row("btnCancel", &F::btnCancel).Bounds(376, 190, 130, 32).Hidden()
          .Text("Remind Me Later").Font("Tahoma", 17, kBlack)
          .Pictures(ART_CANCEL_NORMAL, ART_CANCEL_OVER, ART_CANCEL_DOWN, ART_CANCEL_DISABLED)
          .Stretch().AutoSize().OnClick(&F::btnCancelClick).TabOrder(0),
      Row("btnUpdate", &F::btnUpdate).Bounds(136, 201, 146, 26)
          .Text("Update Now")  // replaced
          .Font("Tahoma", 17, kWindowText)
          .Pictures(ART_UPDATE_NORMAL, ART_UPDATE_OVER, ART_UPDATE_DOWN)
          .Stretch().AutoSize().OnClick(&F::btnUpdateClick).TabOrder(1),
      Row("btnCloseFrm", &F::btnCloseFrm).Bounds(376, 5, 36, 23)
          .Pictures(ART_CLOSE_NORMAL, ART_CLOSE_OVER, ART_CLOSE_DOWN)
          .AutoSize().OnClick(&F::btnCloseFrmClick).TabOrder(2),
      Row("pnDownload", &F::pnDownload).Bounds(8, 34, 465, 150).Hidden().TabOrder(3),
      Row("lblDownloadTip", &F::lblDownloadTip, &F::pnDownload).Bounds(19, 41, 132, 13)
          .Text(StoredDownloadTip().c_str())  // replaced
          .Font("Tahoma", -11, kBlack).AutoSize().Transparent(),
      Row("lblDownloadInfo", &F::lblDownloadInfo, &F::pnDownload).Bounds(19, 84, 129, 13)
          .Text("Software is downloading...")  // replaced
          .Font("Tahoma", -11, kBlack).AutoSize().Transparent(),
      Row("pbProcess", &F::pbProcess, &F::pnDownload).Bounds(19, 61, 324, 20)
          .Picture(ART_PROGRESS_FILL).Range(0, 100, 50),
      Row("btnStopDownload", &F::btnStopDownload, &F::pnDownload).Bounds(164, 113, 146, 26).Hidden()
          .Text("Stop").Font("Tahoma", 17, kWindowText)
          .Pictures(ART_STOP_NORMAL, ART_STOP_OVER, ART_STOP_DOWN)
          .Stretch().AutoSize().OnClick(&F::btnStopDownloadClick).TabOrder(1),
  };
  static const ui::FormLayout<F> layout{WindowParams(), &F::FormShow, &F::FormClose, rows};
  return layout;
}
