#pragma once
// Shared set-up of the player tests: an empty in-memory preferences store, a fixed local clock that
// a test can move, a quiet log and a freshly loaded profile.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/preferences.h"
#include "player/storing_data.h"
#include "support/qz_helper.h"

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
    SetNow({2026, 12, 23, 10, 0, 0});
    QZHelper::SetNowFunction([this] { return now_; });
    StoringData::AudioManagerSink = nullptr;
    StoringData::AudioRegistrySink = nullptr;
  }
  void TearDown() override {
    QZHelper::SetNowFunction(nullptr);
    StoringData::Data.reset();
    StoringData::AudioManagerSink = nullptr;
    StoringData::AudioRegistrySink = nullptr;
    engine::Preferences::ResetForTests();
  }

  void SetNow(QZDateTime t) { now_ = t; }
  // Moves the injected clock by whole seconds.
  void Advance(int64_t seconds) {
    now_ = QZHelper::ConvertLongToDateTime(QZHelper::ConvertDateTimeToLong(now_) + seconds);
  }
  int32_t NowSeconds() const { return QZHelper::ConvertDateTimeToLong(now_); }
  static std::string Document() { return engine::Preferences::GetString("MKey", ""); }

  QZDateTime now_;
};
