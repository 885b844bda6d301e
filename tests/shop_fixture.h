#pragma once
// The plugin loaded with its settings page open, settled past the storage load and the first
// daily check; tests use the page through the UI driver, as a player does.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "economy_fixture.h"
#include "host/matchmaking.h"
#include "host/ui.h"
#include "support/plugin_fixture.h"

namespace ostrel::testing {

class ShopTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        host().ui().setPageOpen(true);
        advance(2.5);
        transcript().mark();
    }

    // The plugin object's members, read and written past the sanitizer's dynamic type check.
    ostrel_test::PluginMembers members() { return ostrel_test::readMembers(host().plugin()); }
    void setMembers(const ostrel_test::PluginMembers& values) {
        ostrel_test::writeMembers(host().plugin(), values);
    }
    host::UiDriver& driver() { return host().ui().driver(); }
    host::Matchmaking& matchmaking() { return host().matchmaking(); }

    void click(std::string_view label) {
        const host::DriverResult result = driver().click(label);
        ASSERT_TRUE(result.ok()) << result.error;
    }
    void type(std::string_view label, std::string_view text) {
        const host::DriverResult result = driver().type(label, text);
        ASSERT_TRUE(result.ok()) << result.error;
    }
    void openSettings() {
        const host::DriverResult result = driver().setHeaderOpen("Settings", true);
        ASSERT_TRUE(result.ok()) << result.error;
    }
    void setPoints(int points) { host().setCvar("ostrel_points", std::to_string(points)); }

    // The texts of the lines of one kind since the mark.
    std::vector<std::string> linesOf(host::LineKind kind) {
        std::vector<std::string> texts;
        for (const auto& line : transcript().sinceMark()) {
            if (line.kind == kind) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
};

}  // namespace ostrel::testing
