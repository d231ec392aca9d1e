/*
 * Support for screen tests, where a controller writes each load and appearance callback it
 * receives into a shared log, in the order they come.
 */
#pragma once

#include "platform/Clock.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>

#include <string>
#include <vector>

namespace pellwick::test {

/// A controller that records its load and appearance calls.
class RecordingController : public ViewController {
public:
    // The log is held by pointer and not owned, so it must outlive the controller; several
    // controllers can write into one log.
    explicit RecordingController(std::string name, std::vector<std::string>* log)
        : name_(std::move(name))
        , log_(log) {}

protected:
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    // Entries read as name.event, for example "first.willAppear", so an order across controllers
    // can be compared as strings.
    void note(const char* what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>* log_;
};

} // namespace pellwick::test
