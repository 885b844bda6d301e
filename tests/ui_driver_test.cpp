// The UI driver against a bare Dear ImGui context: a test window with one widget of each kind.

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "host/ui_driver.h"

namespace {

// Checks the driver by its effect on live widgets. DriverTest binds the widgets to its own fields
// and hands the driver a callback that draws one frame; the tests then compare those fields, and
// the error text each action returns, where an empty string means success. BareContext owns the
// Dear ImGui context, which has to exist before the driver is built on it and before a frame is
// drawn.
class BareContext {
public:
    BareContext() {
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        // A null name keeps Dear ImGui from loading or saving window layout on disk, so one run
        // cannot affect the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        // Maps each ImGuiKey to itself, so a key is held down by setting the KeysDown entry of the
        // same number.
        for (int key = 0; key < ImGuiKey_COUNT; ++key) {
            io.KeyMap[key] = key;
        }
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Asking for the pixels builds the font atlas, which NewFrame requires; the pixels
        // themselves go unused because nothing is rendered to a screen.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~BareContext() { ImGui::DestroyContext(context_); }
    ImGuiContext* get() const { return context_; }

private:
    ImGuiContext* context_;
};

struct DriverTest : ::testing::Test {
    // Declared before the driver, whose initialiser reads it, and therefore also destroyed after
    // it.
    BareContext context;
    // The widgets' state, as a plugin would keep it.
    int clicks = 0;
    bool checked = false;
    float rate = 20.0f;
    int percent = 20;
    int amount = 0;
    // Part of the Buy button's label, so every purchase changes the label and with it the widget's
    // ImGui ID.
    int shownCount = 5;
    // What the header returned in the latest frame, a check that does not depend on the driver's
    // own answer.
    bool headerWasOpen = false;
    float windowHeight = 500.0f;

    void drawWindow() {
        // ImGuiCond_Always applies position and size in every frame, so a new windowHeight takes
        // effect at the next one.
        ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(600, windowHeight), ImGuiCond_Always);
        ImGui::Begin("Test window");
        if (ImGui::Button(("Buy (" + std::to_string(shownCount) + " left)").c_str())) {
            ++clicks;
            --shownCount;
        }
        ImGui::Checkbox("Enabled", &checked);
        ImGui::SliderFloat("Rate", &rate, 0.0f, 100.0f, "%.3f", 1.0f);
        ImGui::InputInt("Amount", &amount, 1, 100);
        headerWasOpen = ImGui::CollapsingHeader("More");
        if (headerWasOpen) {
            ImGui::SliderInt("Percent", &percent, 0, 100, "%d%%");
            ImGui::Text("Hidden text");
        }
        // Forty rows of about 17 pixels in the default font need some 680, more than the window's
        // 500, so the button after them starts out of view.
        for (int i = 0; i < 40; ++i) {
            ImGui::Text("Filler line %d", i);
        }
        if (ImGui::Button("Far below")) {
            ++clicks;
        }
        ImGui::End();
    }

    // Dear ImGui's clock moves a fixed 1/30 s per frame, whatever the machine's speed, so its
    // default double-click time of 0.3 s spans about nine frames.
    void frame() {
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        drawWindow();
        ImGui::Render();
    }

    // The callback captures this fixture, so frames the driver asks for draw the current field
    // values and write clicks and edits back to them.
    std::unique_ptr<host::UiDriver> driver =
        std::make_unique<host::UiDriver>(context.get(), "Test window", [this] { frame(); });

    // Gives the driver a window that has already been drawn once before a test's first action.
    void SetUp() override { frame(); }
};

TEST_F(DriverTest, ClicksButtonsAndChecksBoxesOncePerAction) {
    ASSERT_EQ(driver->click("Buy (5 left)").error, "");
    EXPECT_EQ(clicks, 1);
    // Clicking again right away must not turn into a double click or be lost.
    ASSERT_EQ(driver->click("Buy (4 left)").error, "");
    EXPECT_EQ(clicks, 2);
    // A click that registered twice would toggle the box back, so true and then false show one
    // toggle per action.
    ASSERT_EQ(driver->click("Enabled").error, "");
    EXPECT_TRUE(checked);
    ASSERT_EQ(driver->click("Enabled").error, "");
    EXPECT_FALSE(checked);
}

TEST_F(DriverTest, NameAloneFindsTheLabelWithItsCount) {
    ASSERT_EQ(driver->click("Buy").error, "");
    EXPECT_EQ(clicks, 1);
}

TEST_F(DriverTest, ReportsWidgetsAndWindowsThatAreNotDrawn) {
    // A closed header that hides the widget is named, and stays closed.
    EXPECT_EQ(driver->click("Percent").error,
              "no widget \"Percent\" is drawn in \"Test window\": it is under the closed header "
              "\"More\" (open it with sim_header More)");
    EXPECT_FALSE(driver->headerOpen("More"));
    // Otherwise the text the window draws is listed.
    const std::string error = driver->click("Nope").error;
    // rfind with position 0 matches only at the start, which makes this a prefix test; the list
    // that follows is checked in pieces below.
    EXPECT_EQ(
        error.rfind("no widget \"Nope\" is drawn in \"Test window\"; the text drawn there: ", 0),
        0u)
        << error;
    EXPECT_NE(error.find("\"Buy (5 left)\", \"Enabled\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"More\""), std::string::npos) << error;
    EXPECT_EQ(driver->click("OK", "Other").error, "no window \"Other\" is drawn");
    EXPECT_EQ(clicks, 0);
}

TEST_F(DriverTest, TellsWidgetKindsApartByHowTheyAreDrawn) {
    const std::pair<const char*, host::WidgetKind> cases[] = {
        {"Buy (5 left)", host::WidgetKind::Button}, {"Enabled", host::WidgetKind::Checkbox},
        {"Rate", host::WidgetKind::Slider},         {"Amount", host::WidgetKind::Input},
        {"More", host::WidgetKind::Header},
    };
    for (const auto& [label, kind] : cases) {
        // Compares names rather than enum values so that a failure prints readable kinds.
        EXPECT_EQ(host::widgetKindName(driver->kindOf(label)), host::widgetKindName(kind)) << label;
    }
}

TEST_F(DriverTest, ActsOnlyOnTheKindOfWidgetAskedFor) {
    // The empty argument is the window, which then falls back to the driver's own "Test window".
    EXPECT_EQ(driver->click("Buy", {}, host::WidgetKind::Header).error,
              "the widget \"Buy\" is a button, not a collapsing header: nothing done");
    EXPECT_EQ(driver->click("Enabled", {}, host::WidgetKind::Button).error,
              "the widget \"Enabled\" is a checkbox, not a button: nothing done");
    EXPECT_EQ(driver->type("Amount", "5", {}, host::WidgetKind::Slider).error,
              "the widget \"Amount\" is an input, not a slider: nothing done");
    EXPECT_EQ(driver->type("Rate", "5", {}, host::WidgetKind::Input).error,
              "the widget \"Rate\" is a slider, not an input: nothing done");
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(checked);
    EXPECT_EQ(amount, 0);
    EXPECT_FLOAT_EQ(rate, 20.0f);

    // The same widgets accept the right kind, so the refusals above came from the kind and not
    // from a failed lookup.
    EXPECT_EQ(driver->click("Enabled", {}, host::WidgetKind::Checkbox).error, "");
    EXPECT_EQ(driver->click("More", {}, host::WidgetKind::Header).error, "");
    EXPECT_EQ(driver->type("Amount", "7", {}, host::WidgetKind::Input).error, "");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(driver->headerOpen("More"));
    EXPECT_EQ(amount, 7);
}

TEST_F(DriverTest, OpensAndClosesHeadersWithoutTextCaptureOpeningThem) {
    // Capturing text must leave the header as it was: its contents are absent and the flag is
    // still false afterwards.
    EXPECT_EQ(driver->drawnText().find("Hidden text"), std::string::npos);
    EXPECT_FALSE(headerWasOpen);
    ASSERT_EQ(driver->setHeaderOpen("More", true).error, "");
    EXPECT_TRUE(driver->headerOpen("More"));
    EXPECT_NE(driver->drawnText().find("Hidden text"), std::string::npos);
    // A click toggles, so on an open header it closes; setHeaderOpen instead names the state
    // wanted.
    ASSERT_EQ(driver->click("More").error, "");
    EXPECT_FALSE(driver->headerOpen("More"));
}

TEST_F(DriverTest, TypesExactValuesIntoSlidersAndInputs) {
    ASSERT_EQ(driver->type("Rate", "42.5").error, "");
    EXPECT_FLOAT_EQ(rate, 42.5f);
    // Again at once: the mouse still lies over the slider, whose hovered frame has a button's
    // colour; it is still found as a slider.
    ASSERT_EQ(driver->type("Rate", "7", {}, host::WidgetKind::Slider).error, "");
    EXPECT_FLOAT_EQ(rate, 7.0f);
    ASSERT_EQ(driver->type("Amount", "-250").error, "");
    EXPECT_EQ(amount, -250);
    // Percent is drawn only while the header is open, so it has to be opened before typing there.
    ASSERT_EQ(driver->setHeaderOpen("More", true).error, "");
    ASSERT_EQ(driver->type("Percent", "77").error, "");
    EXPECT_EQ(percent, 77);
}

TEST_F(DriverTest, SlidesToTheNearestPixel) {
    ASSERT_EQ(driver->slideTo("Rate", 75.0, 0.0, 100.0).error, "");
    // At the default item width the slider is roughly 390 pixels for 100 units, about a quarter
    // unit per pixel, so the nearest pixel falls within 0.5; the integer slider below rounds to
    // exactly 30.
    EXPECT_NEAR(rate, 75.0f, 0.5f);
    ASSERT_EQ(driver->setHeaderOpen("More", true).error, "");
    ASSERT_EQ(driver->slideTo("Percent", 30.0, 0.0, 100.0).error, "");
    EXPECT_EQ(percent, 30);
}

TEST_F(DriverTest, PressesStepButtonsOfANumberInput) {
    // Up, up and down give 0 + 1 + 1 - 1 = 1; the extra true below selects the fast step of 100,
    // giving 101.
    ASSERT_EQ(driver->step("Amount", true).error, "");
    ASSERT_EQ(driver->step("Amount", true).error, "");
    ASSERT_EQ(driver->step("Amount", false).error, "");
    EXPECT_EQ(amount, 1);
    ASSERT_EQ(driver->step("Amount", true, true).error, "");
    EXPECT_EQ(amount, 101);
}

TEST_F(DriverTest, ScrollsWidgetsIntoViewBeforeClicking) {
    windowHeight = 200.0f;
    ASSERT_EQ(driver->click("Far below").error, "");
    EXPECT_EQ(clicks, 1);
}

TEST_F(DriverTest, DrawnTextHoldsLabelsAndValues) {
    const std::string text = driver->drawnText();
    EXPECT_NE(text.find("Buy (5 left)"), std::string::npos) << text;
    // The slider's value as its "%.3f" format draws it.
    EXPECT_NE(text.find("20.000"), std::string::npos) << text;
    EXPECT_NE(text.find("Filler line 0"), std::string::npos) << text;
}

}  // namespace
