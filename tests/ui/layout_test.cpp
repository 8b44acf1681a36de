// A form built from a small layout table: components in table order, parents,
// stored settings, events bound by name, and the table's faults.
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "test_pictures.h"
#include "ui/application.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/image_panel.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "tests/support/test_form.h"

namespace {

using ui::ControlKind;
using ui::Row;

ui::FormParams TestFormParams() {
  return qvtest::TestFormParams("TUiLayoutForm", 300, 200, ui::BorderStyle::kNone, "Layout");
}

constexpr ui::LayoutRow kRows[] = {
    Row("imgBack", ControlKind::kImage).Bounds(0, 0, 10, 10).Picture(uitest::kRed30x20).AutoSize()
        .OnMouseDown("BackMouseDown"),
    Row("imgHidden", ControlKind::kImage).Bounds(5, 5, 10, 10).Picture(uitest::kRed30x20).Hidden(),
    Row("lblCaption", ControlKind::kLabel).Bounds(40, 8, 1, 1).Text("Caption text").Font("Tahoma", -14, ui::kWhite)
        .AutoSize().Transparent(),
    Row("lblBlock", ControlKind::kLabel).Bounds(40, 40, 120, 50).Text("Fixed block").WordWrapCentred(),
    Row("btnLater", ControlKind::kImageButton).Bounds(200, 150, 60, 24).Text("Later").Hidden()
        .Pictures(uitest::kButtonNormal, uitest::kButtonOver, uitest::kButtonPressed, uitest::kButtonDisabled)
        .Stretch().AutoSize().OnClick("LaterClick").TabOrder(0),
    Row("btnGo", ControlKind::kImageButton).Bounds(100, 150, 60, 24).Text("Go")
        .Pictures(uitest::kButtonNormal, uitest::kButtonOver, uitest::kButtonPressed).Stretch().AutoSize()
        .Font("Tahoma", 17, ui::kWindowText).OnClick("GoClick").TabOrder(1),
    Row("pnBox", ControlKind::kImagePanel).Bounds(8, 100, 80, 60).Hidden().TabOrder(2),
    Row("lblInside", ControlKind::kLabel, "pnBox").Bounds(4, 4, 50, 13).Text("Inside").AutoSize().Transparent(),
    Row("pbBar", ControlKind::kProgressBar, "pnBox").Bounds(4, 20, 70, 16).Picture(uitest::kFill4x10)
        .Range(0, 100, 50),
};

class TestForm : public ui::Form {
 public:
  TestForm() : ui::Form(TestFormParams()) {
    ui::EventTable events;
    events.notify["FormShow"] = [this](ui::Component&) { log.push_back("show"); };
    events.notify["FormClose"] = [this](ui::Component&) { log.push_back("close"); };
    events.notify["GoClick"] = [this](ui::Component& sender) { log.push_back("go:" + sender.Name()); };
    events.notify["LaterClick"] = [this](ui::Component&) { log.push_back("later"); };
    events.mouse["BackMouseDown"] = [this](ui::Component& sender, ui::MouseButton, ui::ShiftState, int x, int y) {
      log.push_back(sender.Name() + "@" + std::to_string(x) + "," + std::to_string(y));
    };
    ui::BuildForm(*this, ui::FormLayout(TestFormParams(), "FormShow", "FormClose", kRows), events);
  }
  std::vector<std::string> log;
};

TEST(Layout, ComponentsAreMadeInTableOrderWithTheirParents) {
  TestForm form;
  std::vector<std::string> names;
  for (const auto& c : form.Components()) names.push_back(c->Name());
  const std::vector<std::string> want{"imgBack", "imgHidden", "lblCaption", "lblBlock", "btnLater",
                                      "btnGo",   "pnBox",     "lblInside",  "pbBar"};
  EXPECT_EQ(names, want);
  auto& panel = form.Get<ui::ImagePanel>("pnBox");
  EXPECT_EQ(&form.Get<ui::Label>("lblInside").Parent(), static_cast<ui::Container*>(&panel));
  EXPECT_EQ(GetParent(form.Get<ui::ProgressBar>("pbBar").WindowHandle()), panel.WindowHandle());
  EXPECT_EQ(GetParent(panel.WindowHandle()), form.Handle());
  EXPECT_THROW(form.Get<ui::Label>("btnGo"), std::out_of_range);
  EXPECT_THROW(form.Get<ui::Label>("nothing"), std::out_of_range);
}

TEST(Layout, StoredSettingsAreApplied) {
  TestForm form;
  auto& back = form.Get<ui::Image>("imgBack");
  EXPECT_EQ(back.Width(), 30);  // sized to its picture
  EXPECT_EQ(back.Height(), 20);
  EXPECT_FALSE(form.Get<ui::Image>("imgHidden").Visible());

  auto& caption = form.Get<ui::Label>("lblCaption");
  EXPECT_EQ(caption.Caption(), "Caption text");
  EXPECT_EQ(caption.CurrentFont().height, -14);
  EXPECT_EQ(caption.CurrentFont().color, ui::kWhite);
  EXPECT_GT(caption.Width(), 1);  // sized to its text
  EXPECT_EQ(caption.Left(), 40);

  auto& block = form.Get<ui::Label>("lblBlock");
  EXPECT_EQ(block.Width(), 120);  // fixed
  EXPECT_EQ(block.Height(), 50);
  EXPECT_TRUE(block.WordWrap());
  EXPECT_EQ(block.GetAlignment(), ui::Alignment::kCenter);
  EXPECT_EQ(block.CurrentFont().height, -11);  // the form's font

  auto& go = form.Get<ui::ImageButton>("btnGo");
  EXPECT_EQ(go.Width(), 60);  // the stored size stands although AutoSize is on
  EXPECT_EQ(go.Height(), 24);
  EXPECT_TRUE(go.AutoSize());
  EXPECT_EQ(go.Caption(), "Go");
  EXPECT_TRUE(go.PictureOf(ui::ButtonState::kDisabled).empty());
  EXPECT_TRUE(IsWindowVisible(go.WindowHandle()) || !form.Visible());
  EXPECT_TRUE(go.Visible());
  EXPECT_FALSE(form.Get<ui::ImageButton>("btnLater").Visible());
  EXPECT_FALSE(form.Get<ui::ImagePanel>("pnBox").Visible());

  auto& bar = form.Get<ui::ProgressBar>("pbBar");
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_EQ(bar.Text(), "50%");
  EXPECT_TRUE(bar.Visible());
  EXPECT_FALSE(bar.Showing());  // its panel is hidden
}

TEST(Layout, AutoSizedButtonTakesANormalPictureSetLaterAtItsSize) {
  TestForm form;
  auto& go = form.Get<ui::ImageButton>("btnGo");
  go.SetPicture(ui::ButtonState::kNormal, ui::Picture::FromResource(ui::Application::Instance().Module(),
                                                                     uitest::kButtonWide));
  EXPECT_EQ(go.Width(), 50);
  EXPECT_EQ(go.Height(), 30);
}

TEST(Layout, EventsAreBoundByName) {
  TestForm form;
  form.Get<ui::ImageButton>("btnGo").Click();
  form.Get<ui::ImageButton>("btnLater").Click();
  SendMessageA(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
  SendMessageA(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(7, 9));
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  form.ShowModal();
  const std::vector<std::string> want{"go:btnGo", "later", "imgBack@7,9", "show", "close"};
  EXPECT_EQ(form.log, want);
}

struct FaultCase {
  const char* what;
  ui::LayoutRow row;
};

TEST(Layout, FaultsOfTheTableAreReportedWhereTheFormIsBuilt) {
  const FaultCase cases[] = {
      {"unknown click handler", Row("btnA", ControlKind::kImageButton).OnClick("Missing")},
      {"unknown mouse handler", Row("imgA", ControlKind::kImage).OnMouseDown("Missing")},
      {"click on a label", Row("lblA", ControlKind::kLabel).OnClick("Known")},
      {"unknown parent", Row("lblA", ControlKind::kLabel, "pnNone")},
      {"parent not a panel", Row("lblA", ControlKind::kLabel, "lblFirst")},
      {"name used twice", Row("lblFirst", ControlKind::kLabel)},
      {"missing picture", Row("imgA", ControlKind::kImage).Picture(999)},
      {"no name", Row("", ControlKind::kLabel)},
  };
  for (const auto& c : cases) {
    const ui::LayoutRow rows[] = {Row("lblFirst", ControlKind::kLabel), c.row};
    ui::Form form(TestFormParams());
    ui::EventTable events;
    events.notify["Known"] = [](ui::Component&) {};
    EXPECT_THROW(ui::BuildForm(form, ui::FormLayout(TestFormParams(), nullptr, nullptr, rows), events),
                 std::runtime_error)
        << c.what;
  }
  const ui::LayoutRow fine[] = {Row("lblFirst", ControlKind::kLabel)};
  ui::Form form(TestFormParams());
  EXPECT_THROW(ui::BuildForm(form, ui::FormLayout(TestFormParams(), "NoSuchShow", nullptr, fine), {}),
               std::runtime_error);
}

}  // namespace
