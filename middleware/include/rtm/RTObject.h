// The component object: the servant of OpenRTM::DataFlowComponent (and so
// of RTC::RTObject, its lifecycle and SDO operations), the component's
// properties and profile, its ports, its configuration sets and its owned
// execution context. A component derives from DataFlowComponentBase and
// overrides the on*() callbacks; the layer calls them on the execution
// context's thread (onInitialize during creation, onFinalize after that
// thread has stopped), catches everything they throw and treats it as
// RTC_ERROR.
#ifndef RTM_RTOBJECT_H
#define RTM_RTOBJECT_H

#include <rtm/ConfigAdmin.h>
#include <rtm/CorbaConsumer.h>
#include <rtm/CorbaPort.h>
#include <rtm/InPortBase.h>
#include <rtm/OutPortBase.h>
#include <rtm/PortBase.h>
#include <rtm/RTC.h>
#include <rtm/SystemLogger.h>
#include <rtm/idl/OpenRTMSkel.h>

#include <memory>
#include <string>
#include <vector>

namespace RTC {

class Manager;

class RTObject_impl : public virtual POA_OpenRTM::DataFlowComponent,
                      public virtual PortableServer::RefCountServantBase {
 public:
  RTObject_impl(Manager* manager);
  RTObject_impl(CORBA::ORB_ptr orb, PortableServer::POA_ptr poa);
  virtual ~RTObject_impl();

 protected:
  // The callbacks. Each returns RTC_OK in the base.
  virtual ReturnCode_t onInitialize();
  virtual ReturnCode_t onFinalize();
  virtual ReturnCode_t onStartup(UniqueId exec_handle);
  virtual ReturnCode_t onShutdown(UniqueId exec_handle);
  virtual ReturnCode_t onActivated(UniqueId exec_handle);
  virtual ReturnCode_t onDeactivated(UniqueId exec_handle);
  virtual ReturnCode_t onExecute(UniqueId exec_handle);
  virtual ReturnCode_t onAborting(UniqueId exec_handle);
  virtual ReturnCode_t onError(UniqueId exec_handle);
  virtual ReturnCode_t onReset(UniqueId exec_handle);
  virtual ReturnCode_t onStateUpdate(UniqueId exec_handle);
  virtual ReturnCode_t onRateChanged(UniqueId exec_handle);

 public:
  // RTC::ComponentAction, called by execution contexts.
  ReturnCode_t on_initialize() override;
  ReturnCode_t on_finalize() override;
  ReturnCode_t on_startup(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_shutdown(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_activated(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_deactivated(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_aborting(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_error(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_reset(ExecutionContextHandle_t exec_handle) override;

  // RTC::DataFlowComponentAction
  ReturnCode_t on_execute(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_state_update(ExecutionContextHandle_t exec_handle) override;
  ReturnCode_t on_rate_changed(ExecutionContextHandle_t exec_handle) override;

  // RTC::LightweightRTObject
  // Called once by the manager after creation: onInitialize, then the owned
  // execution context is created and started.
  ReturnCode_t initialize() override;
  // PRECONDITION_NOT_MET unless exit() is in progress.
  ReturnCode_t finalize() override;
  CORBA::Boolean is_alive(ExecutionContext_ptr exec_context) override;
  // Deactivates the component in every context, stops its own context,
  // calls onFinalize, shuts the ports down and deactivates its CORBA
  // objects; then the manager unbinds and deletes it. Bounded in time even
  // when a callback is blocked.
  ReturnCode_t exit() override;
  ExecutionContextHandle_t attach_context(ExecutionContext_ptr exec_context) override;
  ReturnCode_t detach_context(ExecutionContextHandle_t exec_handle) override;
  ExecutionContext_ptr get_context(ExecutionContextHandle_t exec_handle) override;
  ExecutionContextList* get_owned_contexts() override;
  ExecutionContextList* get_participating_contexts() override;
  ExecutionContextHandle_t get_context_handle(ExecutionContext_ptr cxt) override;

  // SDOPackage::SDOSystemElement and SDOPackage::SDO
  SDOPackage::OrganizationList* get_owned_organizations() override;
  char* get_sdo_id() override;
  char* get_sdo_type() override;
  SDOPackage::DeviceProfile* get_device_profile() override;
  SDOPackage::ServiceProfileList* get_service_profiles() override;
  SDOPackage::ServiceProfile* get_service_profile(const char* id) override;
  SDOPackage::SDOService_ptr get_sdo_service(const char* id) override;
  SDOPackage::Configuration_ptr get_configuration() override;
  SDOPackage::Monitoring_ptr get_monitoring() override;
  SDOPackage::OrganizationList* get_organizations() override;
  SDOPackage::NVList* get_status_list() override;
  CORBA::Any* get_status(const char* nme) override;

  // RTC::RTObject
  ComponentProfile* get_component_profile() override;
  PortServiceList* get_ports() override;

  // Identity and properties.
  const char* getInstanceName();
  void setInstanceName(const char* instance_name);
  const char* getTypeName();
  const char* getDescription();
  const char* getVersion();
  const char* getVendor();
  const char* getCategory();
  // Merges prop into the component's properties (before initialize()).
  void setProperties(const coil::Properties& prop);
  coil::Properties& getProperties();

  // Binds var to the configuration parameter param_name of every set: the
  // default at once, then the active set's value; later changes at the
  // update points of the lifecycle. Always true.
  template <typename VarType>
  bool bindParameter(const char* param_name, VarType& var, const char* def_val,
                     bool (*trans)(VarType&, const char*) = coil::stringTo) {
    m_configsets->bindParameter(param_name, var, def_val, trans);
    return true;
  }
  ConfigAdmin& getConfigService();
  // Applies the named configuration set to the bound variables now.
  void updateParameters(const char* config_set);

  void setObjRef(const RTObject_ptr rtobj);
  // Borrowed.
  RTObject_ptr getObjRef() const;

  // Ports. The port objects stay owned by the caller and must outlive the
  // component's exit. False on a duplicate port name.
  bool addPort(PortBase& port);
  bool addPort(PortService_ptr port);
  bool addPort(CorbaPort& port);
  void registerPort(PortBase& port);
  void registerPort(PortService_ptr port);
  void registerPort(CorbaPort& port);
  bool addInPort(const char* name, InPortBase& inport);
  void registerInPort(const char* name, InPortBase& inport);
  bool addOutPort(const char* name, OutPortBase& outport);
  void registerOutPort(const char* name, OutPortBase& outport);
  bool removeInPort(InPortBase& port);
  bool removeOutPort(OutPortBase& port);
  bool removePort(PortBase& port);
  bool removePort(PortService_ptr port);
  bool removePort(CorbaPort& port);
  const std::vector<InPortBase*>& getInPorts() const;
  const std::vector<OutPortBase*>& getOutPorts() const;

  // The owned (handle < 1000) or participating execution context; nil for an
  // unknown handle. Borrowed.
  ExecutionContext_ptr getExecutionContext(RTC::UniqueId ec_id);
  double getExecutionRate(RTC::UniqueId ec_id);
  ReturnCode_t setExecutionRate(RTC::UniqueId ec_id, double rate);

  // Used by the manager.
  // Deactivates what initialize() and the ports activated, without callbacks
  // (a creation that failed).
  void discard();
  // True once the component's CORBA objects have gone and no call is in
  // progress on them, so that it can be deleted.
  bool isIdle();
  // False when a callback was still running when exit() gave up waiting; such
  // a component must not be deleted.
  bool isSafeToDelete() const;

 protected:
  Logger rtclog;
  Manager* m_pManager;
  coil::Properties m_properties;
  std::shared_ptr<ConfigAdmin> m_configsets;

 private:
  RTObject_impl(const RTObject_impl&);
  RTObject_impl& operator=(const RTObject_impl&);

  void shutDownObjects(bool withPorts);
  // Registers a port already set up; false when the same port or its name is
  // registered already.
  bool appendPort(PortBase* local, PortService_ptr ref);
  bool hasPort(const std::string& qualifiedName);
  // addInPort and addOutPort: kind is "inport" or "outport", list the
  // component's ports of that kind.
  template <class DataPort>
  bool addDataPort(const char* name, DataPort& port, const std::string& kind,
                   std::vector<DataPort*>& list);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace RTC

#endif  // RTM_RTOBJECT_H
