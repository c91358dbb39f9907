// tInterfaceSupport<T>: the base of the game's device interfaces (input, force feedback, card
// unit). Each interface has one instance, published in pInstance by the application right
// after it is built and cleared right before it is deleted. The operations are the device's
// life cycle: start-up (initialize, then initPolling until it reports done), the per-frame
// pair execute (early in the frame) and postExecute (at its end), and shut-down (terminate,
// then termPolling until done). The base does nothing and is done at once.
#pragma once

template <class T>
class tInterfaceSupport {
public:
  static T* pInstance;

  tInterfaceSupport() = default;
  virtual ~tInterfaceSupport() = default;
  tInterfaceSupport(const tInterfaceSupport&) = delete;
  tInterfaceSupport& operator=(const tInterfaceSupport&) = delete;

  virtual void initialize() {}
  // elapsed: milliseconds since the start-up began; true once it has finished.
  virtual bool initPolling(long elapsed) {
    (void)elapsed;
    return true;
  }
  virtual void terminate() {}
  virtual bool termPolling(long elapsed) {
    (void)elapsed;
    return true;
  }
  virtual void execute() {}
  virtual void postExecute() {}
};

template <class T>
T* tInterfaceSupport<T>::pInstance = nullptr;
