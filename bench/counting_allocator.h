#pragma once

// Heap allocations made so far in this program: every global operator new (replaced in
// counting_allocator.cpp), and the blocks Bullet asks of its own allocator once
// countBulletAllocations has installed the counting one.
long heapAllocationCount();
long bulletAllocationCount();

// Call before Bullet allocates anything, so that every block it frees went through here.
void countBulletAllocations();
