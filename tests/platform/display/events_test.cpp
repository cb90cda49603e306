/*
 * Checks what an event does when a handler changes the list of handlers, or destroys its own
 * owner, in the middle of an emit, and what becomes of a handler whose event is gone.
 */
#include "platform/base/events.h"

#include <gtest/gtest.h>

#include <string>

namespace korvath {
namespace {

TEST(events, handlers_run_once_in_order_and_changes_wait_for_the_next_emit) {
    event<> tick;
    std::string log;
    handler<> late([&] { log += 'l'; });
    handler<> removed([&] { log += 'r'; });
    handler<> second([&] { log += '2'; });
    handler<> first([&] {
        log += '1';
        removed.stop();
        late.listen(tick);
    });
    // Registering first twice neither runs it twice nor moves it behind second.
    for (handler<>* each : {&first, &second, &removed, &first}) each->listen(tick);

    tick.emit();
    // The stopped handler is skipped at once, while the added one waits for the next emit.
    EXPECT_EQ(log, "12");
    tick.emit();
    EXPECT_EQ(log, "1212l");
}

TEST(events, a_handler_may_drop_its_owner_and_may_outlive_its_event) {
    struct owner : std::enable_shared_from_this<owner> {
        void leave() {
            // This drops the last outside reference, so the next line may touch members only
            // because the emit keeps the owner alive.
            holder->reset();
            *still_there = !weak_from_this().expired();
        }
        std::shared_ptr<owner>* holder = nullptr;
        bool* still_there = nullptr;
        handler<> on_tick{this, &owner::leave};
    };
    auto tick = std::make_unique<event<>>();
    bool still_there = false;
    auto held = std::make_shared<owner>();
    held->holder = &held;
    held->still_there = &still_there;
    held->on_tick.listen(*tick);

    tick->emit();
    EXPECT_TRUE(still_there);
    EXPECT_EQ(tick->handler_count(), 0u);

    handler<> survivor([] {});
    survivor.listen(*tick);
    tick.reset();
    EXPECT_FALSE(survivor.listening());
}

}  // namespace
}  // namespace korvath
