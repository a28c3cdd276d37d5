#pragma once

// How many allocations this test binary has made so far, so that a test can see whether a
// call allocates. The binary's operator new counts them.
long allocationCount();
