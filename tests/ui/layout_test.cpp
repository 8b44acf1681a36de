// A form built from a small layout table: components in table order, parents,
// stored settings, members filled and events bound by the rows, and the
// table's faults, at compile time where the types show them and at build time
// where only the built form does.
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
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

using ui::Row;

// Used for the form's own window and again for the layout, so both describe the same form.
ui::FormParams TestFormParams() {
  return qvtest::TestFormParams("TUiLayoutForm", 300, 200, ui::BorderStyle::kNone, "Layout");
}

// Declared ahead because each needs the other: the constructor calls TestLayout, while the rows
// behind it point to members of the complete class.
class TestForm;
const ui::FormLayout<TestForm>& TestLayout();

class TestForm : public ui::Form {
 public:
  // The base makes the window first, then the member initialisers set the pointers to null, and
  // then BuildForm fills them. Building any earlier, such as in the base constructor, would have
  // its results wiped by those initialisers.
  TestForm() : ui::Form(TestFormParams()) { ui::BuildForm(*this, TestLayout()); }

  ui::Image* imgBack = nullptr;
  ui::Image* imgHidden = nullptr;
  ui::Label* lblCaption = nullptr;
  ui::Label* lblBlock = nullptr;
  ui::ImageButton* btnLater = nullptr;
  ui::ImageButton* btnGo = nullptr;
  ui::ImagePanel* pnBox = nullptr;
  ui::Label* lblInside = nullptr;
  ui::ProgressBar* pbBar = nullptr;

  void FormShow(ui::Component&) { log.push_back("show"); }
  void FormClose(ui::Component&) { log.push_back("close"); }
  void GoClick(ui::Component& sender) { log.push_back("go:" + sender.Name()); }
  void LaterClick(ui::Component&) { log.push_back("later"); }
  void BackMouseDown(ui::Component& sender, ui::MouseButton, ui::ShiftState, int x, int y) {
    log.push_back(sender.Name() + "@" + std::to_string(x) + "," + std::to_string(y));
  }

  // Shared by all handlers, so that one comparison checks both which events came and in what
  // order.
  std::vector<std::string> log;
};

using T = TestForm;
// Each row names a component, the member that receives it and, if not the form itself, the panel
// member it goes into. Rows are built from top to bottom, so a panel's row must come before those
// of its children: pnBox stands above lblInside and pbBar. Changing the order also changes the
// list the first test expects and which control lies on top.
constexpr ui::LayoutRow<T> kRows[] = {
    Row("imgBack", &T::imgBack).Bounds(0, 0, 10, 10).Picture(uitest::kRed30x20).AutoSize()
        .OnMouseDown(&T::BackMouseDown),
    Row("imgHidden", &T::imgHidden).Bounds(5, 5, 10, 10).Picture(uitest::kRed30x20).Hidden(),
    Row("lblCaption", &T::lblCaption).Bounds(40, 8, 1, 1).Text("Caption text").Font("Tahoma", -14, ui::kWhite)
        .AutoSize().Transparent(),
    Row("lblBlock", &T::lblBlock).Bounds(40, 40, 120, 50).Text("Fixed block").WordWrapCentred(),
    Row("btnLater", &T::btnLater).Bounds(200, 150, 60, 24).Text("Later").Hidden()
        .Pictures(uitest::kButtonNormal, uitest::kButtonOver, uitest::kButtonPressed, uitest::kButtonDisabled)
        .Stretch().AutoSize().OnClick(&T::LaterClick).TabOrder(0),
    Row("btnGo", &T::btnGo).Bounds(100, 150, 60, 24).Text("Go")
        .Pictures(uitest::kButtonNormal, uitest::kButtonOver, uitest::kButtonPressed).Stretch().AutoSize()
        .Font("Tahoma", 17, ui::kWindowText).OnClick(&T::GoClick).TabOrder(1),
    Row("pnBox", &T::pnBox).Bounds(8, 100, 80, 60).Hidden().TabOrder(2),
    Row("lblInside", &T::lblInside, &T::pnBox).Bounds(4, 4, 50, 13).Text("Inside").AutoSize().Transparent(),
    Row("pbBar", &T::pbBar, &T::pnBox).Bounds(4, 20, 70, 16).Picture(uitest::kFill4x10).Range(0, 100, 50),
};

const ui::FormLayout<TestForm>& TestLayout() {
  // Made on the first call and shared by the TestForm objects. The two handlers are for showing
  // and closing, in that order.
  static const ui::FormLayout<TestForm> layout(TestFormParams(), &T::FormShow, &T::FormClose, kRows);
  return layout;
}

TEST(Layout, ComponentsAreMadeInTableOrderIntoTheirMembersWithTheirParents) {
  TestForm form;
  std::vector<std::string> names;
  // Components lists children of panels too, in the one order of creation, so lblInside and pbBar
  // follow pnBox here.
  for (const auto& c : form.Components()) names.push_back(c->Name());
  const std::vector<std::string> want{"imgBack", "imgHidden", "lblCaption", "lblBlock", "btnLater",
                                      "btnGo",   "pnBox",     "lblInside",  "pbBar"};
  EXPECT_EQ(names, want);
  // Each member holds the component of its row's name.
  const std::pair<const ui::Control*, const char*> members[] = {
      {form.imgBack, "imgBack"},   {form.imgHidden, "imgHidden"}, {form.lblCaption, "lblCaption"},
      {form.lblBlock, "lblBlock"}, {form.btnLater, "btnLater"},   {form.btnGo, "btnGo"},
      {form.pnBox, "pnBox"},       {form.lblInside, "lblInside"}, {form.pbBar, "pbBar"},
  };
  for (const auto& [member, name] : members) EXPECT_EQ(member, form.Find(name)) << name;
  EXPECT_EQ(&form.lblInside->Parent(), static_cast<ui::Container*>(form.pnBox));
  // Checks the real window tree besides the component parents: the bar's window must lie in the
  // panel's window, not directly in the form's.
  EXPECT_EQ(GetParent(form.pbBar->WindowHandle()), form.pnBox->WindowHandle());
  EXPECT_EQ(GetParent(form.pnBox->WindowHandle()), form.Handle());
  EXPECT_EQ(&form.btnGo->Parent(), static_cast<ui::Container*>(&form));
  // A name that exists with another type is refused in the same way as a name that does not exist.
  EXPECT_THROW(form.Get<ui::Label>("btnGo"), std::out_of_range);
  EXPECT_THROW(form.Get<ui::Label>("nothing"), std::out_of_range);
}

TEST(Layout, StoredSettingsAreApplied) {
  TestForm form;
  auto& back = *form.imgBack;
  // The row stores 10 by 10, but AutoSize takes the size of the picture, 30 by 20.
  EXPECT_EQ(back.Width(), 30);  // sized to its picture
  EXPECT_EQ(back.Height(), 20);
  EXPECT_FALSE(form.imgHidden->Visible());

  auto& caption = *form.lblCaption;
  EXPECT_EQ(caption.Caption(), "Caption text");
  EXPECT_EQ(caption.CurrentFont().height, -14);
  EXPECT_EQ(caption.CurrentFont().color, ui::kWhite);
  EXPECT_GT(caption.Width(), 1);  // sized to its text
  EXPECT_EQ(caption.Left(), 40);

  auto& block = *form.lblBlock;
  EXPECT_EQ(block.Width(), 120);  // fixed
  EXPECT_EQ(block.Height(), 50);
  EXPECT_TRUE(block.WordWrap());
  EXPECT_EQ(block.GetAlignment(), ui::Alignment::kCenter);
  EXPECT_EQ(block.CurrentFont().height, -11);  // the form's font

  auto& go = *form.btnGo;
  // Unlike the image, a button keeps its row's 60 by 24 when built. AutoSize takes effect for it
  // when a normal picture is set later, as the next test shows.
  EXPECT_EQ(go.Width(), 60);  // the stored size stands although AutoSize is on
  EXPECT_EQ(go.Height(), 24);
  EXPECT_TRUE(go.AutoSize());
  EXPECT_EQ(go.Caption(), "Go");
  // The row gives three pictures and leaves out the one for the disabled state.
  EXPECT_TRUE(go.PictureOf(ui::ButtonState::kDisabled).Empty());
  // IsWindowVisible also needs every parent window to be visible. This form is not shown, so the
  // second half makes the check hold.
  EXPECT_TRUE(IsWindowVisible(go.WindowHandle()) || !form.Visible());
  EXPECT_TRUE(go.Visible());
  EXPECT_FALSE(form.btnLater->Visible());
  EXPECT_FALSE(form.pnBox->Visible());

  auto& bar = *form.pbBar;
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_EQ(bar.Text(), "50%");
  // Visible is the control's own setting, while Showing also takes its parents into account.
  EXPECT_TRUE(bar.Visible());
  EXPECT_FALSE(bar.Showing());  // its panel is hidden
}

TEST(Layout, AutoSizedButtonTakesANormalPictureSetLaterAtItsSize) {
  TestForm form;
  auto& go = *form.btnGo;
  go.SetPicture(ui::ButtonState::kNormal, ui::Picture::FromResource(ui::Application::Instance().Module(),
                                                                     uitest::kButtonWide));
  // The stored 60 by 24 gives way to the size of the new picture.
  EXPECT_EQ(go.Width(), 50);
  EXPECT_EQ(go.Height(), 30);
}

TEST(Layout, EventsCallTheHandlersTheLayoutNames) {
  TestForm form;
  form.btnGo->Click();
  // This button is hidden, yet a click made by code still reaches its handler.
  form.btnLater->Click();
  // Position 7,9 also lies within imgHidden, which covers 5 to 15 on both axes but is passed over.
  // imgBack starts at 0,0, so the logged position equals the one sent.
  SendMessageA(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
  SendMessageA(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(7, 9));
  // Queued before ShowModal so that its loop ends by itself, after "show" and with "close" as the
  // last entry.
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  form.ShowModal();
  const std::vector<std::string> want{"go:btnGo", "later", "imgBack@7,9", "show", "close"};
  EXPECT_EQ(form.log, want);
}

// A form for the table's faults: its members and handlers, and one of each
// that the types refuse.
class FaultForm : public ui::Form {
 public:
  // Does not build anything itself, so that each case can pass its own faulty rows to BuildForm.
  FaultForm() : ui::Form(TestFormParams()) {}
  ui::Label* lblFirst = nullptr;
  ui::Label* lblA = nullptr;
  ui::Image* imgA = nullptr;
  ui::ImageButton* btnA = nullptr;
  ui::ImagePanel* pnLater = nullptr;
  void Known(ui::Component&) {}
  void KnownMouseDown(ui::Component&, ui::MouseButton, ui::ShiftState, int, int) {}
};
using FF = FaultForm;

// What a row accepts, asked of the compiler: a parent that is no panel, a
// handler of the wrong shape or of another form, a member of another form.
template <class Parent, class = void>
struct TakesParent : std::false_type {};
// Chosen when the Row call inside decltype compiles. If it does not, the substitution fails
// without an error and the general template above answers false. Nothing is run; declval merely
// stands for a value of the type.
template <class Parent>
struct TakesParent<Parent, std::void_t<decltype(Row("lblA", &FF::lblA, std::declval<Parent>()))>>
    : std::true_type {};
// Asked on an image button's row, a kind of control that has a click event, so the answer depends
// on the handler's type alone.
template <class Handler, class = void>
struct TakesClick : std::false_type {};
template <class Handler>
struct TakesClick<Handler, std::void_t<decltype(Row("btnA", &FF::btnA).OnClick(std::declval<Handler>()))>>
    : std::true_type {};
// The same question for mouse presses, asked on an image's row.
template <class Handler, class = void>
struct TakesMouseDown : std::false_type {};
template <class Handler>
struct TakesMouseDown<Handler, std::void_t<decltype(Row("imgA", &FF::imgA).OnMouseDown(std::declval<Handler>()))>>
    : std::true_type {};
template <class Member, class = void>
struct FitsFaultForm : std::false_type {};
// Another form's member makes a valid row too, but one of that form's row type. So it is not
// enough that the call compiles; the resulting type is compared with the row type of FaultForm.
template <class Member>
struct FitsFaultForm<Member, std::enable_if_t<std::is_same_v<decltype(Row("x", std::declval<Member>())),
                                                             ui::LayoutRow<FF>>>> : std::true_type {};

// Each refusal below has an accepted counterpart. Without those, a misspelt expression in a
// template above would answer false for everything and the refusals would still pass.
static_assert(TakesParent<decltype(&FF::pnLater)>::value, "a panel member is a parent");
static_assert(!TakesParent<decltype(&FF::lblFirst)>::value, "a label is no parent");
static_assert(!TakesParent<decltype(&T::pnBox)>::value, "another form's panel is no parent");
static_assert(TakesClick<decltype(&FF::Known)>::value, "a notify handler takes a click");
static_assert(!TakesClick<decltype(&FF::KnownMouseDown)>::value, "a mouse handler takes no click");
static_assert(!TakesClick<decltype(&T::GoClick)>::value, "another form's handler takes no click");
static_assert(TakesMouseDown<decltype(&FF::KnownMouseDown)>::value, "a mouse handler takes a press");
static_assert(!TakesMouseDown<decltype(&FF::Known)>::value, "a notify handler takes no press");
static_assert(FitsFaultForm<decltype(&FF::lblA)>::value, "the form's own member fills a row");
static_assert(!FitsFaultForm<decltype(&T::lblCaption)>::value, "another form's member fills no row of it");

// One faulty row and a piece of the error text that must appear, so the rest of the wording can
// change freely.
struct FaultCase {
  const char* what;
  ui::LayoutRow<FF> row;
  const char* message;  // a part of the fault's text
};

// Row takes a member in each call here, so a row without one is put together by setting the name
// by hand.
ui::LayoutRow<FF> RowWithoutMember() {
  ui::LayoutRow<FF> row;
  row.name = "lblB";
  return row;
}

TEST(Layout, FaultsOfTheTableAreReportedWhereTheFormIsBuilt) {
  const FaultCase cases[] = {
      {"click on a label", Row("lblA", &FF::lblA).OnClick(&FF::Known), "does not fire"},
      {"mouse down on a button", Row("btnA", &FF::btnA).OnMouseDown(&FF::KnownMouseDown), "does not fire"},
      {"parent made after its child", Row("lblA", &FF::lblA, &FF::pnLater), "made after it"},
      {"name used twice", Row("lblFirst", &FF::lblA), "name used twice"},
      {"member filled twice", Row("lblA", &FF::lblFirst), "an earlier row filled"},
      {"missing picture", Row("imgA", &FF::imgA).Picture(999), "missing picture resource 999"},
      {"undecodable picture", Row("imgA", &FF::imgA).Picture(uitest::kBroken), "undecodable picture resource 110"},
      {"no name", Row("", &FF::lblA), "without a name"},
      {"no member", RowWithoutMember(), "names no member"},
  };
  for (const auto& c : cases) {
    // The sound first row gives the duplicates something to collide with: one case repeats its
    // name with another member, another repeats its member under a new name. In the parent case no
    // row before the child has filled pnLater.
    const ui::LayoutRow<FF> rows[] = {Row("lblFirst", &FF::lblFirst), c.row};
    // A new form each time, so that no case meets names or members filled by an earlier build.
    FaultForm form;
    try {
      ui::BuildForm(form, ui::FormLayout<FF>(TestFormParams(), nullptr, nullptr, rows));
      // Reached when BuildForm accepts the faulty row; the failure is recorded and the remaining
      // cases still run.
      ADD_FAILURE() << c.what << ": built";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
