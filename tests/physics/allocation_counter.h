// Counts the allocations of the test program, Bullet's included, between start and stop.
#pragma once

namespace sky::test {

void startCountingAllocations();
int stopCountingAllocations();  // how many were made since the start

}  // namespace sky::test
