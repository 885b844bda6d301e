// The module as the loader sees it: the exported record, the factory and the delete function.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "economy_fixture.h"
#include "host/module_library.h"

namespace {

// Opens the built module by path and works through its exported record alone. No host loads the
// plugin here, so the tests drive the object's lifetime themselves with the record's two function
// pointers.
class ModuleTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body but not TearDown, which is why TearDown checks the
    // handle for null.
    void SetUp() override {
        std::string error;
        handle_ = host::module_library::open(host::defaultModulePath(), error);
        ASSERT_NE(handle_, nullptr) << error;
        info_ = static_cast<const PluginInfo*>(host::module_library::symbol(handle_, "exports"));
        ASSERT_NE(info_, nullptr);
    }
    void TearDown() override {
        if (handle_ != nullptr) {
            host::module_library::close(handle_);
        }
    }

    // The factory returns the address of its shared_ptr, not of the plugin. Returning a reference
    // adds no owner and lets a test watch that pointer become empty.
    std::shared_ptr<Ostrel>& instanceAt(std::uintptr_t address) {
        return *reinterpret_cast<std::shared_ptr<Ostrel>*>(address);
    }

    void* handle_ = nullptr;
    // Points into the loaded module, so it is valid only until TearDown closes the handle.
    const PluginInfo* info_ = nullptr;
};

TEST_F(ModuleTest, ExportsRecordHasEightSlotsWithTheirValues) {
    // Copying the record as whole 64-bit slots shows bytes that reading a narrower field would
    // miss: a stray 1 in the upper half would make slot 0 equal 4294967391 instead of 95.
    std::uint64_t slots[8];
    std::memcpy(slots, info_, sizeof slots);
    EXPECT_EQ(slots[0], 95u) << "API version with its upper four bytes zero";
    EXPECT_EQ(slots[5], 1u) << "plugin type with its upper four bytes zero";

    EXPECT_STREQ(info_->fileName, "Ostrel/Ostrel.cpp") << "relative to the source tree";
    EXPECT_STREQ(info_->className, "Ostrel");
    EXPECT_STREQ(info_->pluginName, "Ostrel");
    EXPECT_STREQ(info_->pluginVersion, "1.0.0.132");
    EXPECT_EQ(reinterpret_cast<void*>(info_->initializeFunc),
              host::module_library::symbol(handle_, "getPlugin"));
    EXPECT_EQ(reinterpret_cast<void*>(info_->deleteFunc),
              host::module_library::symbol(handle_, "deleteMe"));
}

TEST_F(ModuleTest, FactoryCreatesOneObjectUntilDeleted) {
    info_->deleteFunc();  // harmless with no object

    const std::uintptr_t first = info_->initializeFunc();
    std::shared_ptr<Ostrel>& instance = instanceAt(first);
    ASSERT_TRUE(instance);
    Ostrel* created = instance.get();
    EXPECT_EQ(info_->initializeFunc(), first);
    EXPECT_EQ(instance.get(), created) << "a second call must not create another object";
    EXPECT_EQ(instance.use_count(), 1);

    // Dirty the object, delete it, and expect a fresh one with the initial values.
    ostrel_test::PluginMembers dirty = ostrel_test::readMembers(created);
    // Each value is the opposite of, or differs from, the one expected of a new object, so a
    // reused object would show.
    dirty.queueAllowed = true;
    dirty.showGoalAccuracyOverlay = false;
    dirty.refundAmount = 1000;
    ostrel_test::writeMembers(created, dirty);
    // A weak pointer does not keep the object alive, so it can tell destruction from a mere reset.
    std::weak_ptr<Ostrel> old = instance;
    info_->deleteFunc();
    EXPECT_FALSE(instance);
    EXPECT_TRUE(old.expired()) << "the factory's pointer was the only owner";
    info_->deleteFunc();

    ASSERT_EQ(info_->initializeFunc(), first);
    const ostrel_test::PluginMembers fresh = ostrel_test::readMembers(instance.get());
    EXPECT_FALSE(fresh.hasStorage);
    EXPECT_FALSE(fresh.queueAllowed);
    EXPECT_FALSE(fresh.gamePlayedWasCompetitive);
    EXPECT_EQ(fresh.refundAmount, 0);
    EXPECT_EQ(fresh.pointsAtLoad, 0);
    EXPECT_FALSE(fresh.didJustWin);
    EXPECT_FALSE(fresh.inReplayPlayback);
    EXPECT_TRUE(fresh.showGoalAccuracyOverlay);
    EXPECT_FALSE(fresh.overlayDraggable);
    EXPECT_EQ(fresh.lastRoundFinishedTime, 0);
    // Leaves no object behind when TearDown closes the module.
    info_->deleteFunc();
}

TEST_F(ModuleTest, DeleteLeavesAnObjectTheHostStillHoldsAlive) {
    std::shared_ptr<Ostrel>& instance = instanceAt(info_->initializeFunc());
    std::shared_ptr<Ostrel> held = instance;
    info_->deleteFunc();
    EXPECT_FALSE(instance);
    // Two owners before the delete, the factory and this test, and one after it. The last one goes
    // at the end of the body, before the module is closed.
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
