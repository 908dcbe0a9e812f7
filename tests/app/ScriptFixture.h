#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "services/Services.h"

// A small screen for scripts to drive: buttons "Canvas/A" and "Canvas/B" that count their
// clicks into the label "Canvas/Count" ("A:1 B:0"), a half-filled bar "Canvas/Bar" and an
// inactive "Canvas/Hidden". Fresh engine, in-memory store and local services per test.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        Services::Reset();
        Log::ClearLines();
        engine = std::make_unique<Engine>();
        Canvas* canvas = Ui::CreateCanvas("Canvas");
        Object* root = canvas->gameObject();
        count = Ui::CreateText(root, "Count", RectLayout::Centered({0, 600}, {600, 100}), "");
        for (int i = 0; i < 2; ++i) {
            Button* b = Ui::CreateButton(root, i == 0 ? "A" : "B", RectLayout::Centered({i == 0 ? -250.f : 250.f, 0}, {300, 200}),
                                         Colors::White, i == 0 ? "Tap A" : "Tap B");
            b->onClick.AddListener([this, i] {
                ++clicks[i];
                Show();
            });
        }
        bar = Ui::CreateFilledImage(root, "Bar", RectLayout::Centered({0, -400}, {600, 50}), Colors::Red,
                                    Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.5f);
        Ui::CreateRect(root, "Hidden", RectLayout::Centered({0, -600}, {100, 100}))->gameObject()->SetActive(false);
        Show();
        engine->Step(1 / 60.f);
    }
    void TearDown() override {
        engine.reset();
        Services::Reset();
        Prefs::Close();
    }
    void Show() { count->text = "A:" + std::to_string(clicks[0]) + " B:" + std::to_string(clicks[1]); }

    // Loads and plays `text` as the app does, frame by frame; returns the exit status and
    // keeps the message in `message`.
    int Run(const std::string& text) {
        std::string loadError;
        if (!runner.LoadText(text, "t.txt", loadError)) {
            message = loadError;
            return runner.Status();
        }
        for (int frame = 0; frame < 60 * 60 && runner.BeforeFrame(); ++frame) engine->Step(1 / 60.f);
        message = runner.error();
        return runner.Status();
    }

    std::unique_ptr<Engine> engine;
    ScriptRunner runner;
    Text* count = nullptr;
    Image* bar = nullptr;
    int clicks[2] = {0, 0};
    std::string message;
};
