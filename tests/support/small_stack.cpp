/*
 * Runs a test body on a pthread with a chosen stack size and joins it, so the call returns after
 * the body has ended.
 */
#include "tests/support/small_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <exception>

namespace testing_support {

namespace {

// An exception leaving a thread's start function would end the process, so it becomes a test
// failure here.
void* RunBody(void* arg) {
  const auto& body = *static_cast<const std::function<void()>*>(arg);
  try {
    body();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "exception: " << e.what();
  } catch (...) {
    ADD_FAILURE() << "unknown exception";
  }
  return nullptr;
}

}  // namespace

void RunOnSmallStack(size_t stackBytes, const std::function<void()>& body) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stackBytes), 0);
  pthread_t thread;
  // Passing the caller's body by address works because the join below outlasts its use.
  const int created = pthread_create(&thread, &attr, RunBody, const_cast<std::function<void()>*>(&body));
  pthread_attr_destroy(&attr);
  ASSERT_EQ(created, 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

}  // namespace testing_support
